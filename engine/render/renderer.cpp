/*
 * Draws a Frame with OpenGL: its passes in order, then its UI on top. Renderer forwards to Impl,
 * which owns the GL objects and caches. init builds programs, meshes and the white fallback
 * texture; until it succeeds, render draws nothing. In a frame, render first collects the UI areas
 * that hide the scene, and draw_pass uses them to shrink its scissor box and mark depth before
 * shading. Most programs, textures and text images are made on first use and kept, and programs
 * remember the pass or frame whose shared uniforms they hold.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_texture.h"
#include "engine/render/image.h"
#include "engine/render/mesh_data.h"
#include "engine/render/particle_batch.h"
#include "engine/render/shaders.h"
#include "engine/render/text_raster.h"
#include "engine/render/texture_data.h"

namespace engine::render {
namespace {

// Number of MeshShape values. The enum value indexes Impl::meshes, so both must grow together.
constexpr int kShapeCount = 6;
// World texts are rasterised at this size and scaled, sharp enough for a zoomed scope.
constexpr int kWorldTextPx = 64;
// Text textures not drawn for this many frames are freed once the cache grows past its limit.
constexpr uint64_t kTextIdleFrames = 120;
constexpr std::size_t kTextCacheLimit = 256;
// Distance at which the sky's horizon haze matches fully fogged meshes.
constexpr float kHorizonDistance = 400;

// One uploaded shape. The vertex array remembers both buffers and the layout, so drawing needs
// only vao and index_count; the buffer names are kept for release.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
};

// A rectangle in GL window pixels, origin bottom-left, x1 and y1 exclusive.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Narrows `box` past every occluder that spans it fully across and covers one of its edges,
// as the scope's black side bars do; pixels hidden that way need no 3D drawing at all.
PixelBox uncovered(PixelBox box, const std::vector<PixelBox>& occluders) {
    // Repeats until a full sweep changes nothing, because cutting one side can let a smaller
    // occluder span what is left. With box 0,0 to 1920,1080 and full-height bars over x 0 to 420
    // and 1500 to 1920, the result is 420,0 to 1500,1080. Changes only shrink the box, so the loop
    // ends.
    for (bool changed = true; changed && !box.empty();) {
        changed = false;
        for (const PixelBox& o : occluders) {
            const PixelBox before = box;
            if (o.y0 <= box.y0 && o.y1 >= box.y1) {
                if (o.x0 <= box.x0 && o.x1 > box.x0) box.x0 = o.x1;
                if (o.x1 >= box.x1 && o.x0 < box.x1) box.x1 = o.x0;
            }
            if (o.x0 <= box.x0 && o.x1 >= box.x1) {
                if (o.y0 <= box.y0 && o.y1 > box.y0) box.y0 = o.y1;
                if (o.y1 >= box.y1 && o.y0 < box.y1) box.y1 = o.y0;
            }
            changed = changed || before.x0 != box.x0 || before.x1 != box.x1 ||
                      before.y0 != box.y0 || before.y1 != box.y1;
        }
    }
    return box;
}

struct TextEntry {
    Texture texture;
    uint64_t last_used = 0;
};

GpuMesh upload(const MeshData& data) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is part of the vertex array's state, so it is made while m.vao is
    // bound and must not be undone before glBindVertexArray(0).
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
    m.index_count = static_cast<GLsizei>(data.indices.size());
    return m;
}

// The six planes of a view-projection matrix, normals pointing inwards.
std::array<glm::vec4, 6> frustum_planes(const glm::mat4& m) {
    glm::vec4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    // A clip-space point is inside when x, y and z all lie between -w and w, and each of these six
    // tests is a sum or difference of two rows. The order is left, right, bottom, top, near, far;
    // holds_in_depth relies on near and far being 4 and 5.
    std::array<glm::vec4, 6> planes = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
                                       row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    // With unit normals, dot(normal, point) + w is a distance in world units and can be compared
    // with a radius.
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

// The longest column of the upper 3x3 part, which for a rotated and scaled model is its largest
// axis scale. Bounding spheres grow by it, so a shape stretched along one axis is still covered.
float max_axis_scale(const glm::mat4& m) {
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// Where a pass draws in the window and how its camera projects.
struct PassView {
    int x = 0, y = 0, width = 0, height = 0;
    glm::mat4 view_proj{1};
    std::array<glm::vec4, 6> planes;

    // Rounds the viewport fractions to pixels: x = 0.5 of a 1281 wide frame starts at 641. An
    // empty view leaves view_proj and planes without useful values, so callers test empty before
    // sees or holds_in_depth.
    PassView(const CameraView& cam, int frame_width, int frame_height) {
        x = static_cast<int>(std::lround(cam.viewport.x * frame_width));
        y = static_cast<int>(std::lround(cam.viewport.y * frame_height));
        width = static_cast<int>(std::lround(cam.viewport.z * frame_width));
        height = static_cast<int>(std::lround(cam.viewport.w * frame_height));
        if (empty()) return;
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        view_proj = projection_matrix(cam, aspect) * view_matrix(cam);
        planes = frustum_planes(view_proj);
    }
    bool empty() const { return width <= 0 || height <= 0; }
    // Some of the item's bounding sphere is inside the view.
    bool sees(const DrawItem& item) const {
        const glm::vec3 centre(item.model[3]);
        const float radius = mesh_bounding_radius(item.shape) * max_axis_scale(item.model);
        // Rejects an item once its whole sphere lies behind one plane. An item near a corner of
        // the view can pass without being visible, which costs a draw but loses nothing.
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
    // All of the item lies between the near and far planes, so nothing of it is clipped there.
    bool holds_in_depth(const DrawItem& item) const {
        const glm::vec3 centre(item.model[3]);
        const float radius = mesh_bounding_radius(item.shape) * max_axis_scale(item.model);
        // The sphere must lie a full radius inside both planes, a stricter demand than in sees:
        // with radius 1, a centre 0.5 inside the near plane can be seen but is not held in depth.
        for (int i : {4, 5})
            if (glm::dot(glm::vec3(planes[i]), centre) + planes[i].w < radius) return false;
        return true;
    }
};

// Variant bits of the mesh and UI programs; each names the "#define" it adds to the sources.
// kMeshOccluder puts every vertex on the near plane, for drawing into depth alone.
enum MeshVariant : unsigned {
    kMeshTextured = 1,
    kMeshLit = 2,
    kMeshOpaque = 4,
    kMeshCutout = 8,
    kMeshOccluder = 16
};
// One slot for each combination of the five bits above; a sixth bit would need 64.
constexpr unsigned kMeshVariants = 32;
// kUiOccluder writes only depth, at the near plane.
enum UiVariant : unsigned { kUiTextured = 1, kUiRadial = 2, kUiOccluder = 4 };
constexpr unsigned kUiVariants = 8;

std::string mesh_defines(unsigned v) {
    std::string out;
    if (v & kMeshTextured) out += "#define TEXTURED\n";
    if (v & kMeshLit) out += "#define LIT\n";
    if (v & kMeshOpaque) out += "#define OPAQUE\n";
    if (v & kMeshCutout) out += "#define CUTOUT\n";
    if (v & kMeshOccluder) out += "#define OCCLUDER\n";
    return out;
}

std::string ui_defines(unsigned v) {
    std::string out;
    if (v & kUiTextured) out += "#define TEXTURED\n";
    if (v & kUiRadial) out += "#define RADIAL\n";
    if (v & kUiOccluder) out += "#define OCCLUDER\n";
    return out;
}

}  // namespace

struct Renderer::Impl {
    bool ready = false;
    GpuMesh meshes[kShapeCount];
    // For draws that read no vertex attributes: sky, UI quads and the depth marks of the UI.
    GLuint empty_vao = 0;
    // Bilinear without mipmaps, clamped [0] and repeating [1]: for UI rects drawn at their
    // texture's size or larger, where mipmaps are never read but would still cost the
    // software rasteriser a level-of-detail computation per pixel.
    GLuint magnify_samplers[2] = {0, 0};

    // One compiled variant. Uniforms belong to a program, so each variant has to be given the
    // pass's values separately.
    struct MeshProgram {
        GLuint id = 0;
        GLint model, view_proj, normal_matrix, tiling, color, camera, ambient, sun_dir, sun_color,
            fog_color, fog_density, texture;
        // The pass whose camera and environment the program holds.
        uint64_t pass = 0;
    };
    MeshProgram mesh[kMeshVariants];
    struct SkyProgram {
        GLuint id = 0;
        GLint inv_view_proj, tint, rotation, sun_dir, sun_color, fog_color, fog_amount, clouds;
    } sky;
    // The sky is smooth, so it is shaded at half the pass's resolution into `picture` and
    // stretched over the pixels no mesh covered: a quarter of its shading work.
    struct SkyTarget {
        GLuint program = 0, framebuffer = 0, picture = 0;
        GLint sampler = -1;
        int width = 0, height = 0;
    } sky_target;
    struct UiProgram {
        GLuint id = 0;
        GLint screen, rect, uv, color, texture, radial, turn;
        uint64_t frame = 0;
    };
    UiProgram ui[kUiVariants];

    // What every mesh program of the current pass is given once, when first used in it.
    struct PassUniforms {
        // Starts at 0 and is raised by draw_pass before its meshes are shaded, so a program whose
        // pass is 0 is sure to be given fresh uniforms.
        uint64_t serial = 0;
        glm::mat4 view_proj{1};
        glm::vec3 camera{0}, ambient{0}, sun_dir{0, -1, 0}, sun_color{1}, fog_color{0};
        float fog_density = 0;
    } pass_uniforms;

    // Uploaded textures by name. Drawing holds references into this map, which unordered_map keeps
    // valid while other entries are added.
    std::unordered_map<std::string, Texture> textures;
    // Built-in textures not made yet: each is computed and uploaded on its first use, so a
    // screen pays only for the pictures it shows (the first menu frame comes sooner).
    std::unordered_set<std::string> unmade_builtins;
    std::unordered_set<std::string> warned_textures;
    TextRaster text;
    ParticleBatch particles;
    bool warned_no_font = false;
    std::unordered_map<std::string, TextEntry> text_cache;
    uint64_t frame_index = 0;

    RenderStats stats;
    int last_width = 0, last_height = 0;
    // Tracked so each draw only changes the face order when a mirrored model needs it.
    GLenum front_face = GL_CW;

    bool build_programs();
    MeshProgram* mesh_program(unsigned variant);
    UiProgram* ui_program(unsigned variant, glm::vec2 screen);
    const Texture& texture(const std::string& name);
    const TextEntry* text_texture(const std::string& text, int px, int wrap, TextAlign align);
    // front_face must mirror GL's real state: a direct glFrontFace elsewhere would make this skip
    // a needed change. init sets both together.
    void set_front_face(GLenum face) {
        if (face != front_face) glFrontFace(face);
        front_face = face;
    }
    void draw_mesh(MeshShape shape, const glm::mat4& model, const Material& material,
                   const Texture& texture, bool opaque);
    // What hides the pass: `occluders` are window boxes of opaque UI, `hidden` top-left rects of
    // opaque UI parts, `over` the later passes that keep the colour below them.
    void draw_pass(const ScenePass& pass, int frame_width, int frame_height,
                   const std::vector<PixelBox>& occluders, const std::vector<glm::vec4>& hidden,
                   const std::vector<const ScenePass*>& over);
    // Marks in the depth buffer, as nearest of all, where the opaque meshes of a later pass
    // will paint over this one.
    void draw_pass_occluders(const ScenePass& later, int frame_width, int frame_height);
    // Marks the hidden rects in the depth buffer as nearest of all, so the depth test turns
    // away every scene pixel under them before it is shaded.
    void draw_occluders(const std::vector<glm::vec4>& hidden, int frame_width, int frame_height);
    // Pixels rects of the UI item that hide everything under them.
    void hidden_rects(const UiItem& item, std::vector<glm::vec4>& out);
    // A UI rect that hides everything under it: fully opaque colour and texture, no fill.
    bool hides_below(const UiItem& item);
    void draw_sky(const ScenePass& pass, float aspect, int vx, int vy, int vw, int vh);
    bool fit_sky_target(int width, int height);
    void draw_ui(const Frame& frame);
    void evict_texts();
    void release();
};

bool Renderer::Impl::build_programs() {
    sky.id = link_program(shaders::kSkyVertex, shaders::kSkyFragment, "", "sky");
    // The richest variants are built now so that a shader fault shows at start-up; the
    // others follow on first use.
    if (!sky.id || !mesh_program(kMeshTextured | kMeshLit | kMeshOpaque | kMeshCutout) ||
        !ui_program(kUiTextured | kUiRadial, glm::vec2(1)))
        return false;
    auto at = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    sky.inv_view_proj = at(sky.id, "u_inv_view_proj");
    sky.tint = at(sky.id, "u_tint");
    sky.rotation = at(sky.id, "u_rotation");
    sky.sun_dir = at(sky.id, "u_sun_dir");
    sky.sun_color = at(sky.id, "u_sun_color");
    sky.fog_color = at(sky.id, "u_fog_color");
    sky.fog_amount = at(sky.id, "u_fog_amount");
    sky.clouds = at(sky.id, "u_clouds");
    sky_target.program =
        link_program(shaders::kSkyStretchVertex, shaders::kSkyStretchFragment, "", "sky stretch");
    if (!sky_target.program) return false;
    sky_target.sampler = at(sky_target.program, "u_sky");
    return true;
}

// Gives the offscreen sky picture the asked size. The GL names are reused and only the storage is
// replaced, which also happens when sky passes of different sizes take turns. After a rebuild the
// default framebuffer is bound.
bool Renderer::Impl::fit_sky_target(int width, int height) {
    SkyTarget& t = sky_target;
    if (t.framebuffer && t.width == width && t.height == height) return true;
    if (!t.picture) glGenTextures(1, &t.picture);
    if (!t.framebuffer) glGenFramebuffers(1, &t.framebuffer);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.picture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.picture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // After a failure the size becomes 0, which matches no request, so the next sky tries again;
    // draw_sky meanwhile shades straight into the window.
    t.width = complete ? width : 0;
    t.height = complete ? height : 0;
    return complete;
}

// Links the variant on first use, makes it current, and gives it the pass's shared uniforms if it
// does not hold them yet. Callers then set what differs per draw, before another program is made
// current. Returns null when linking fails, and the next call tries again.
Renderer::Impl::MeshProgram* Renderer::Impl::mesh_program(unsigned variant) {
    MeshProgram& p = mesh[variant];
    if (!p.id) {
        p.id = link_program(shaders::kMeshVertex, shaders::kMeshFragment, mesh_defines(variant),
                            "mesh");
        if (!p.id) return nullptr;
        // A uniform that a variant does not use has location -1, which glUniform calls ignore, so
        // callers may set it regardless.
        auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
        p.model = at("u_model");
        p.view_proj = at("u_view_proj");
        p.normal_matrix = at("u_normal_matrix");
        p.tiling = at("u_tiling");
        p.color = at("u_color");
        p.camera = at("u_camera");
        p.ambient = at("u_ambient");
        p.sun_dir = at("u_sun_dir");
        p.sun_color = at("u_sun_color");
        p.fog_color = at("u_fog_color");
        p.fog_density = at("u_fog_density");
        p.texture = at("u_texture");
        p.pass = 0;
    }
    glUseProgram(p.id);
    const PassUniforms& u = pass_uniforms;
    if (p.pass != u.serial) {
        glUniform1i(p.texture, 0);
        glUniformMatrix4fv(p.view_proj, 1, GL_FALSE, glm::value_ptr(u.view_proj));
        glUniform3fv(p.camera, 1, glm::value_ptr(u.camera));
        glUniform3fv(p.ambient, 1, glm::value_ptr(u.ambient));
        glUniform3fv(p.sun_dir, 1, glm::value_ptr(u.sun_dir));
        glUniform3fv(p.sun_color, 1, glm::value_ptr(u.sun_color));
        glUniform3fv(p.fog_color, 1, glm::value_ptr(u.fog_color));
        glUniform1f(p.fog_density, u.fog_density);
        p.pass = u.serial;
    }
    return &p;
}

// Works like mesh_program, but the shared values change per frame. `screen` is read on a variant's
// first use in a frame, so the calls of one frame must pass the same size.
Renderer::Impl::UiProgram* Renderer::Impl::ui_program(unsigned variant, glm::vec2 screen) {
    UiProgram& p = ui[variant];
    if (!p.id) {
        p.id = link_program(shaders::kUiVertex, shaders::kUiFragment, ui_defines(variant), "ui");
        if (!p.id) return nullptr;
        auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
        p.screen = at("u_screen");
        p.rect = at("u_rect");
        p.uv = at("u_uv");
        p.color = at("u_color");
        p.texture = at("u_texture");
        p.radial = at("u_radial");
        p.turn = at("u_turn");
        p.frame = 0;
    }
    glUseProgram(p.id);
    if (p.frame != frame_index) {
        glUniform1i(p.texture, 0);
        glUniform2f(p.screen, screen.x, screen.y);
        p.frame = frame_index;
    }
    return &p;
}

// Finds a texture by name, making a built-in on its first use; an empty name means white, and an
// unknown one gets white after a single warning. The reference lasts until the texture is removed
// or released. The call may upload, so it needs the GL context.
const Texture& Renderer::Impl::texture(const std::string& name) {
    const std::string& key = name.empty() ? std::string("white") : name;
    auto it = textures.find(key);
    if (it != textures.end()) return it->second;
    if (unmade_builtins.erase(key) != 0) {
        Image image = make_builtin_texture(key);
        return textures[key] = upload_texture(image.width, image.height, image.rgba.data(), true);
    }
    if (warned_textures.insert(name).second)
        log_warning("render: no texture named \"" + name + "\"; drawing it white");
    // init makes white and remove_texture restores it, so at does not throw while the renderer is
    // ready.
    return textures.at("white");
}

// Returns the cached image of a text laid out in this way, rasterising it the first time, or null
// when there is nothing to draw. The pointer stays good until evict_texts, which runs after the
// frame's drawing.
const TextEntry* Renderer::Impl::text_texture(const std::string& str, int px, int wrap,
                                              TextAlign align) {
    if (str.empty()) return nullptr;
    if (!text.is_open()) {
        if (!warned_no_font) log_warning("render: no font; texts are not drawn");
        warned_no_font = true;
        return nullptr;
    }
    // Size, wrap width and alignment change the picture, so they are part of the key. The text
    // comes last, so colons in it cannot be mistaken for separators. A centred "Go" at 24 pixels
    // without wrapping gives 24:0:1:Go.
    std::string key = std::to_string(px) + ':' + std::to_string(wrap) + ':' +
                      std::to_string(static_cast<int>(align)) + ':' + str;
    auto it = text_cache.find(key);
    if (it == text_cache.end()) {
        Image image = text.render(str, px, wrap, align);
        TextEntry entry;
        if (!image.empty())
            entry.texture = upload_texture(image.width, image.height, image.rgba.data(), false);
        // An empty image is stored as well, without a texture, so the same text is not rasterised
        // again on each frame.
        it = text_cache.emplace(std::move(key), entry).first;
    }
    it->second.last_used = frame_index;
    return it->second.texture.id ? &it->second : nullptr;
}

// A text last drawn in frame 100 can go from frame 221 on, and then only if the cache is over its
// limit. Texts drawn lately stay even when they alone exceed it.
void Renderer::Impl::evict_texts() {
    if (text_cache.size() > kTextCacheLimit) {
        for (auto it = text_cache.begin(); it != text_cache.end();) {
            if (frame_index - it->second.last_used > kTextIdleFrames) {
                if (it->second.texture.id) glDeleteTextures(1, &it->second.texture.id);
                it = text_cache.erase(it);
            } else {
                ++it;
            }
        }
    }
    stats.cached_texts = text_cache.size();
}

// Draws one shape with the depth and blend state its caller has set; `opaque` picks the shader
// variant and does not switch blending. Texture unit 0 must be active.
void Renderer::Impl::draw_mesh(MeshShape shape, const glm::mat4& model, const Material& material,
                               const Texture& tex, bool opaque) {
    // The flags leave out shader work a draw does not need: an all-white texture is not sampled,
    // and cut-out texels are tested for only when the texture has some.
    unsigned variant = 0;
    if (!tex.all_white) variant |= kMeshTextured;
    if (!material.unlit) variant |= kMeshLit;
    if (opaque) variant |= kMeshOpaque;
    if (opaque && tex.has_cutout) variant |= kMeshCutout;
    const MeshProgram* p = mesh_program(variant);
    if (!p) return;
    const GpuMesh& m = meshes[static_cast<int>(shape)];
    glm::mat3 linear(model);
    // The world-to-GL mirror already flips winding; a mirrored model flips it back.
    set_front_face(glm::determinant(linear) < 0 ? GL_CCW : GL_CW);
    if (material.double_sided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(model));
    if (variant & kMeshLit) {
        // The inverse transpose keeps normals at right angles to the surface under uneven scale,
        // where the model matrix itself would tilt them.
        glm::mat3 normal_matrix = glm::transpose(glm::inverse(linear));
        glUniformMatrix3fv(p->normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
    }
    glUniform2fv(p->tiling, 1, glm::value_ptr(material.tiling));
    glUniform4fv(p->color, 1, glm::value_ptr(material.color));
    glBindTexture(GL_TEXTURE_2D, tex.id);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr);
    ++stats.draw_calls;
    stats.triangles += m.index_count / 3;
}

// texture is asked last, so an item turned down by the simple tests causes no upload. A full fill
// counts as no fill. render uses the answer to trim scissor boxes, and draw_ui to switch blending
// off.
bool Renderer::Impl::hides_below(const UiItem& item) {
    return item.kind == UiItem::Kind::Rect && item.rotation == 0 && item.color.w >= 1 &&
           (item.fill == FillMode::None || item.fill_amount >= 1) && texture(item.texture).opaque;
}

// Finer than hides_below: a partly opaque texture still gives the rects of its opaque parts. These
// need not be whole pixels, since they are drawn as quads into depth.
void Renderer::Impl::hidden_rects(const UiItem& item, std::vector<glm::vec4>& out) {
    if (item.kind != UiItem::Kind::Rect || item.rotation != 0 || item.color.w < 1 ||
        item.fill != FillMode::None)
        return;
    const glm::vec4& r = item.rect;
    const Texture& tex = texture(item.texture);
    if (tex.opaque) {
        out.push_back(r);
        return;
    }
    // The opaque parts hold only when each pixel reads the texels next to its own.
    if (r.z < static_cast<float>(tex.width) || r.w < static_cast<float>(tex.height)) return;
    // Parts are corner fractions x0, y0, x1, y1 of the rect, measured from its top left. On rect
    // 0, 0, 1600, 900 the part 0, 0, 0.25, 1 becomes x 0, y 0, width 400, height 900.
    for (const glm::vec4& part : tex.opaque_parts)
        out.push_back({r.x + part.x * r.z, r.y + part.y * r.w, (part.z - part.x) * r.z,
                       (part.w - part.y) * r.w});
}

// Uses the viewport of the whole frame, because the rects are in window pixels, while the pass's
// scissor box stays in force. draw_pass sets its own viewport afterwards.
void Renderer::Impl::draw_occluders(const std::vector<glm::vec4>& hidden, int frame_width,
                                    int frame_height) {
    if (hidden.empty()) return;
    const UiProgram* p = ui_program(kUiOccluder, glm::vec2(frame_width, frame_height));
    if (!p) return;
    glViewport(0, 0, frame_width, frame_height);
    // Colour is masked off to leave the picture of earlier passes alone. GL writes depth only
    // while the depth test is enabled, so the test is on and GL_ALWAYS lets the quads through.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(empty_vao);
    for (const glm::vec4& r : hidden) {
        glUniform4fv(p->rect, 1, glm::value_ptr(r));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.draw_calls;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Needs depth freshly cleared and depth writes on, as draw_pass arranges. The meshes are projected
// with the later pass's own camera and viewport, so the marks fall on the pixels where it will
// paint them.
void Renderer::Impl::draw_pass_occluders(const ScenePass& later, int frame_width,
                                         int frame_height) {
    const PassView view(later.camera, frame_width, frame_height);
    if (view.empty()) return;
    MeshProgram* p = nullptr;
    for (const DrawItem& item : later.items) {
        // A transparent or cut-out mesh lets this pass show through; a mesh reaching past the
        // near or far plane is clipped there in its own pass but would not be here.
        if (item.material.transparent || texture(item.material.texture).has_cutout ||
            !view.sees(item) || !view.holds_in_depth(item))
            continue;
        if (!p) {
            p = mesh_program(kMeshOccluder);
            if (!p) return;
            glUniformMatrix4fv(p->view_proj, 1, GL_FALSE, glm::value_ptr(view.view_proj));
            // Its next ordinary use must set this pass's camera again.
            p->pass = 0;
            glViewport(view.x, view.y, view.width, view.height);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_ALWAYS);
            glDisable(GL_BLEND);
        }
        const GpuMesh& m = meshes[static_cast<int>(item.shape)];
        // Face order and culling follow draw_mesh, so that the marks match the faces the later
        // pass will draw.
        set_front_face(glm::determinant(glm::mat3(item.model)) < 0 ? GL_CCW : GL_CW);
        if (item.material.double_sided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(item.model));
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr);
        ++stats.draw_calls;
    }
    if (p) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Draws one camera's view. The order matters: depth marks first, then opaque meshes, the sky in
// the pixels they left, blended meshes and texts, and particles last. After drawing, the scissor
// test and depth writes are on and blending is off.
void Renderer::Impl::draw_pass(const ScenePass& pass, int frame_width, int frame_height,
                               const std::vector<PixelBox>& occluders,
                               const std::vector<glm::vec4>& hidden,
                               const std::vector<const ScenePass*>& over) {
    const CameraView& cam = pass.camera;
    const PassView view(cam, frame_width, frame_height);
    if (view.empty()) return;
    const int vx = view.x, vy = view.y, vw = view.width, vh = view.height;
    // The box's upper edges are exclusive, hence vx + vw. If UI hides the whole pass, nothing of
    // it is drawn.
    const PixelBox shown = uncovered({vx, vy, vx + vw, vy + vh}, occluders);
    if (shown.empty()) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(shown.x0, shown.y0, shown.x1 - shown.x0, shown.y1 - shown.y0);
    // glClear obeys the depth mask, so writes are switched on first, and the scissor box, so depth
    // outside it is kept. Clearing lets this pass draw over earlier ones whatever their distances.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    draw_occluders(hidden, frame_width, frame_height);
    for (const ScenePass* later : over) draw_pass_occluders(*later, frame_width, frame_height);
    glViewport(vx, vy, vw, vh);

    float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    const glm::mat4& view_proj = view.view_proj;
    auto visible = [&](const DrawItem& item) { return view.sees(item); };

    const Environment& env = pass.env;
    PassUniforms& u = pass_uniforms;
    // A new number makes each mesh program take the values below at its first use in this pass.
    ++u.serial;
    u.view_proj = view_proj;
    u.camera = cam.position;
    u.ambient = env.ambient;
    u.sun_dir = glm::length(env.sun_direction) > 0 ? glm::normalize(env.sun_direction)
                                                   : glm::vec3(0, -1, 0);
    u.sun_color = env.sun_color;
    u.fog_color = env.fog_color;
    u.fog_density = env.fog ? std::max(env.fog_density, 0.0f) : 0.0f;
    glActiveTexture(GL_TEXTURE0);

    // One thing to draw; exactly one of item and text is set. Squared distance sorts in the same
    // order as distance and saves the root.
    struct Sorted {
        float distance_sq;
        const DrawItem* item;
        const WorldText* text;
    };
    std::vector<Sorted> opaque, blended;
    opaque.reserve(pass.items.size());
    for (const DrawItem& item : pass.items) {
        if (!visible(item)) {
            ++stats.culled;
            continue;
        }
        glm::vec3 d = glm::vec3(item.model[3]) - cam.position;
        (item.material.transparent ? blended : opaque).push_back({glm::dot(d, d), &item, nullptr});
    }
    // Opaque nearest first, so the depth test turns away the hidden pixels before they are
    // shaded; equal distances keep their submission order.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Sorted& a, const Sorted& b) {
        return a.distance_sq < b.distance_sq;
    });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    for (const Sorted& o : opaque)
        draw_mesh(o.item->shape, o.item->model, o.item->material, texture(o.item->material.texture),
                  true);

    // After the opaque meshes, so that covered pixels are not filled, and before the blended ones,
    // which need the sky behind them. A pass without clear_color keeps the colours of earlier
    // passes.
    if (cam.clear_color) draw_sky(pass, aspect, vx, vy, vw, vh);

    for (const WorldText& t : pass.texts) {
        glm::vec3 d = glm::vec3(t.model[3]) - cam.position;
        blended.push_back({glm::dot(d, d), nullptr, &t});
    }
    // Farthest first; equal distances keep their submission order.
    std::stable_sort(blended.begin(), blended.end(), [](const Sorted& a, const Sorted& b) {
        return a.distance_sq > b.distance_sq;
    });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Blended things are tested against depth but do not write it, so one transparent surface
    // cannot cut away another that is drawn after it.
    glDepthMask(GL_FALSE);
    for (const Sorted& b : blended) {
        if (b.item) {
            draw_mesh(b.item->shape, b.item->model, b.item->material,
                      texture(b.item->material.texture), false);
            continue;
        }
        const WorldText& t = *b.text;
        const TextEntry* entry = text_texture(t.text, kWorldTextPx, 0, TextAlign::Center);
        if (!entry) continue;
        // t.size is the height of one line, so the image height is counted in lines. With a line
        // height of 80 pixels, a 320 x 160 image is two lines, and size 0.5 gives a quad 1 high
        // and 2 wide.
        float height = t.size * static_cast<float>(entry->texture.height) /
                       static_cast<float>(text.line_height(kWorldTextPx));
        float width = height * static_cast<float>(entry->texture.width) /
                      static_cast<float>(entry->texture.height);
        Material m;
        m.color = t.color;
        m.unlit = true;
        m.transparent = true;
        m.double_sided = true;
        draw_mesh(MeshShape::Quad, t.model * glm::scale(glm::mat4(1), glm::vec3(width, height, 1)),
                  m, entry->texture, false);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Particles last, in this pass's viewport and scissor.
    stats.draw_calls += particles.draw(pass, frame_width, frame_height);
}

// Shades the sky at half size into sky_target and stretches it over the pass, or shades it
// straight in the window when that target cannot be made. Expects the pass's viewport, scissor and
// depth test, and puts them back.
void Renderer::Impl::draw_sky(const ScenePass& pass, float aspect, int vx, int vy, int vw, int vh) {
    const Environment& env = pass.env;
    CameraView at_origin = pass.camera;
    // With the camera at the origin, the inverse matrix gives view directions free of the camera's
    // place, so moving does not shift the sky.
    at_origin.position = glm::vec3(0);
    glm::mat4 inv = glm::inverse(projection_matrix(at_origin, aspect) * view_matrix(at_origin));
    glm::vec3 sun_dir = glm::length(env.sun_direction) > 0 ? glm::normalize(env.sun_direction)
                                                           : glm::vec3(0, -1, 0);
    float fog_amount = 0;
    // Fog is taken at the horizon distance, or at the far plane if that is nearer. Density 0.002
    // and far plane 1000 give fd = 0.8 and an amount of 1 - exp(-0.64), about 0.47.
    if (env.fog) {
        float fd =
            std::max(env.fog_density, 0.0f) * std::min(pass.camera.far_plane, kHorizonDistance);
        fog_amount = 1 - std::exp(-fd * fd);
    }
    const float rotation = glm::radians(env.sky_rotation_deg);
    // Rounded up, so a pass one pixel wide still gets a target of 1 and not 0.
    const bool stretched = fit_sky_target((vw + 1) / 2, (vh + 1) / 2);
    if (stretched) {
        glBindFramebuffer(GL_FRAMEBUFFER, sky_target.framebuffer);
        glViewport(0, 0, sky_target.width, sky_target.height);
        // The scissor box is in window pixels and would cut the half-size picture, which has no
        // depth buffer to test against.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
    }
    glUseProgram(sky.id);
    glUniformMatrix4fv(sky.inv_view_proj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky.tint, 1, glm::value_ptr(glm::vec3(env.sky_tint)));
    glUniform2f(sky.rotation, std::cos(rotation), std::sin(rotation));
    glUniform3fv(sky.sun_dir, 1, glm::value_ptr(sun_dir));
    glUniform3fv(sky.sun_color, 1, glm::value_ptr(env.sun_color));
    glUniform3fv(sky.fog_color, 1, glm::value_ptr(env.fog_color));
    glUniform1f(sky.fog_amount, fog_amount);
    glUniform1i(sky.clouds, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture("clouds").id);
    // Depth 1 everywhere: only pixels no mesh covered take the sky.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.draw_calls;
    if (stretched) {
        // Back to the window with the pass's own state; LEQUAL lets the sky's depth of 1 pass
        // where the buffer still holds its cleared 1.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glUseProgram(sky_target.program);
        glUniform1i(sky_target.sampler, 0);
        glBindTexture(GL_TEXTURE_2D, sky_target.picture);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.draw_calls;
    }
    glDepthMask(GL_TRUE);
}

// Draws the UI over the finished passes, in list order and without depth, so later items cover
// earlier ones. `blending` mirrors GL's blend switch to save needless changes.
void Renderer::Impl::draw_ui(const Frame& frame) {
    if (frame.ui.empty()) return;
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    bool blending = true;
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glActiveTexture(GL_TEXTURE0);
    const glm::vec2 screen(static_cast<float>(frame.width), static_cast<float>(frame.height));
    glBindVertexArray(empty_vao);
    for (const UiItem& item : frame.ui) {
        glm::vec4 rect = item.rect;
        // Texture v runs bottom to top, the rect top to bottom.
        glm::vec4 uv(0, 1, 1, 0);
        unsigned variant = 0;
        float radial = -1;
        const Texture* tex = nullptr;
        if (item.kind == UiItem::Kind::Rect) {
            float amount = std::clamp(item.fill_amount, 0.0f, 1.0f);
            if (item.fill != FillMode::None && amount <= 0) continue;
            // Crops the rect and the texture together, so the picture is cut off and not squeezed:
            // 200 wide at 0.25 becomes 50 wide with u from 0 to 0.25.
            if (item.fill == FillMode::Horizontal) {
                rect.z *= amount;
                uv.z = amount;
            } else if (item.fill == FillMode::Radial && amount < 1) {
                radial = amount;
                variant |= kUiRadial;
            }
            tex = &texture(item.texture);
        } else {
            int px = std::max(1, static_cast<int>(std::lround(item.font_px)));
            int wrap = rect.z >= 1 ? static_cast<int>(rect.z) : 0;
            const TextEntry* entry = text_texture(item.text, px, wrap, item.align);
            if (!entry) continue;
            float w = static_cast<float>(entry->texture.width);
            float h = static_cast<float>(entry->texture.height);
            // For a rect at x 100, 200 wide, and a text 80 wide, left starts at 100, centre at 160
            // and right at 220.
            float x = item.align == TextAlign::Left     ? rect.x
                      : item.align == TextAlign::Center ? rect.x + (rect.z - w) / 2
                                                        : rect.x + rect.z - w;
            // Whole pixels keep glyphs sharp.
            rect = glm::vec4(std::round(x), std::round(rect.y + (rect.w - h) / 2), w, h);
            tex = &entry->texture;
        }
        if (!tex->all_white) variant |= kUiTextured;
        const UiProgram* p = ui_program(variant, screen);
        if (!p) continue;
        // Blending reads the framebuffer back; what hides everything below needs none.
        const bool blend = !hides_below(item);
        if (blend != blending) {
            if (blend)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            blending = blend;
        }
        glUniform4fv(p->rect, 1, glm::value_ptr(rect));
        glUniform4fv(p->uv, 1, glm::value_ptr(uv));
        glUniform4fv(p->color, 1, glm::value_ptr(item.color));
        if (variant & kUiRadial) glUniform1f(p->radial, radial);
        glUniform3f(p->turn, item.pivot.x, item.pivot.y, glm::radians(item.rotation));
        // Holds when the rect is at least the texture's size both ways. The sampler then replaces
        // the texture's own filter and wrap settings; binding 0 brings them back.
        const bool magnified =
            rect.z >= static_cast<float>(tex->width) && rect.w >= static_cast<float>(tex->height);
        glBindSampler(0, magnified ? magnify_samplers[tex->repeat ? 1 : 0] : 0);
        glBindTexture(GL_TEXTURE_2D, tex->id);
        // Magnified, each pixel reads only the texels next to its own, so the clear parts of a
        // large texture can be left out; a cropped or swept fill keeps the whole quad.
        if (magnified && blend && item.fill == FillMode::None && !tex->visible_parts.empty()) {
            for (const glm::vec4& part : tex->visible_parts) {
                if (part.z <= part.x) continue;
                // Each part becomes its own quad with matching uv, v being flipped. On rect 100,
                // 100, 400, 200 the part 0.5, 0, 1, 0.5 gives x 300, y 100, size 200 x 100, with u
                // from 0.5 to 1 and v from 1 to 0.5.
                const glm::vec4 sub(rect.x + part.x * rect.z, rect.y + part.y * rect.w,
                                    (part.z - part.x) * rect.z, (part.w - part.y) * rect.w);
                glUniform4fv(p->rect, 1, glm::value_ptr(sub));
                glUniform4f(p->uv, part.x, 1 - part.y, part.z, 1 - part.w);
                glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
                ++stats.draw_calls;
            }
            continue;
        }
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.draw_calls;
    }
    // A bound sampler overrides the settings of whatever texture is on its unit, so it must go
    // before the next frame's meshes use unit 0.
    glBindSampler(0, 0);
    glDisable(GL_BLEND);
}

// Deletes what exists and resets it, so it works after a failed init and may be called twice. The
// context that made the objects must be current.
void Renderer::Impl::release() {
    for (GpuMesh& m : meshes) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m = GpuMesh{};
    }
    if (empty_vao) glDeleteVertexArrays(1, &empty_vao);
    empty_vao = 0;
    particles.release();
    if (magnify_samplers[0]) glDeleteSamplers(2, magnify_samplers);
    magnify_samplers[0] = magnify_samplers[1] = 0;
    for (MeshProgram& p : mesh) {
        if (p.id) glDeleteProgram(p.id);
        p = MeshProgram{};
    }
    for (UiProgram& p : ui) {
        if (p.id) glDeleteProgram(p.id);
        p = UiProgram{};
    }
    if (sky.id) glDeleteProgram(sky.id);
    sky.id = 0;
    if (sky_target.program) glDeleteProgram(sky_target.program);
    if (sky_target.framebuffer) glDeleteFramebuffers(1, &sky_target.framebuffer);
    if (sky_target.picture) glDeleteTextures(1, &sky_target.picture);
    sky_target = SkyTarget{};

    for (auto& [name, t] : textures) glDeleteTextures(1, &t.id);
    textures.clear();
    unmade_builtins.clear();
    for (auto& [key, e] : text_cache)
        if (e.texture.id) glDeleteTextures(1, &e.texture.id);
    text_cache.clear();
    text.close();
    ready = false;
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
    shutdown();
}

// Can be called again to start over, as shutdown frees the earlier state first. After a failure
// nothing made here is kept, and render draws nothing until a later init succeeds.
bool Renderer::init(const std::filesystem::path& font) {
    shutdown();
    Impl& d = *impl_;
    if (!glGetString(GL_VERSION)) {
        log_error("render: no current GL context");
        return false;
    }
    if (!d.build_programs() || !d.particles.init()) {
        // Calls release directly, since shutdown does nothing while ready is false.
        d.release();
        return false;
    }
    for (int s = 0; s < kShapeCount; ++s)
        d.meshes[s] = upload(build_mesh(static_cast<MeshShape>(s)));
    glGenVertexArrays(1, &d.empty_vao);
    glGenSamplers(2, d.magnify_samplers);
    for (int i = 0; i < 2; ++i) {
        const GLint wrap = i ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(d.magnify_samplers[i], GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(d.magnify_samplers[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(d.magnify_samplers[i], GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(d.magnify_samplers[i], GL_TEXTURE_WRAP_T, wrap);
    }
    d.unmade_builtins.clear();
    for (const std::string& name : builtin_texture_names()) d.unmade_builtins.insert(name);
    // The fallback of every missing texture is made now.
    d.texture("white");
    // A font that does not open does not fail init: text_texture then warns once and texts are
    // left out.
    d.text.open(font);
    d.front_face = GL_CW;
    glFrontFace(GL_CW);
    // GL keeps an error until it is read, so one check here covers the set-up calls above.
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log_error("render: GL error " + std::to_string(error) + " while setting up");
        d.release();
        return false;
    }
    d.ready = true;
    log_info("render: " + gl_description());
    return true;
}

void Renderer::shutdown() {
    if (impl_->ready) impl_->release();
}

bool Renderer::ready() const {
    return impl_->ready;
}

std::string Renderer::gl_description() const {
    const GLubyte* version = glGetString(GL_VERSION);
    const GLubyte* renderer = glGetString(GL_RENDERER);
    if (!version || !renderer) return "no GL context";
    return std::string(reinterpret_cast<const char*>(version)) + ", " +
           reinterpret_cast<const char*>(renderer);
}

// Draws a whole frame into the default framebuffer. The stats are reset even if nothing is drawn,
// and frame_index goes up before any drawing because UI programs and cached texts compare with it.
void Renderer::render(const Frame& frame) {
    Impl& d = *impl_;
    d.stats = RenderStats{};
    if (!d.ready || frame.width <= 0 || frame.height <= 0) return;
    ++d.frame_index;
    d.last_width = frame.width;
    d.last_height = frame.height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.width, frame.height);
    // Clears obey the scissor box and the colour and depth masks, so these are opened first;
    // pixels no pass or UI item covers stay black.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Window rects of the UI that hide the scene under them, bottom-left origin as GL counts.
    std::vector<PixelBox> occluders;
    std::vector<glm::vec4> hidden;
    // The UI is used in two ways: `occluders` shrink the scissor box of a pass, while `hidden`
    // masks areas through the depth buffer, including ones that cannot trim the box.
    for (const UiItem& item : frame.ui) {
        d.hidden_rects(item, hidden);
        if (!d.hides_below(item)) continue;
        // The rect counts y from the top, GL from the bottom: rect 0, 600, 1280, 120 in a 720 high
        // frame gives y from 0 to 120. An x of 10.5 with width 100 gives x from 11 to 110, so
        // half-covered columns are still drawn.
        const glm::vec4& r = item.rect;
        // Only whole pixels inside the rect count as hidden.
        occluders.push_back({static_cast<int>(std::ceil(r.x)),
                             frame.height - static_cast<int>(std::floor(r.y + r.w)),
                             static_cast<int>(std::floor(r.x + r.z)),
                             frame.height - static_cast<int>(std::ceil(r.y))});
    }
    // A later pass that does not clear the colour paints its opaque meshes over the earlier
    // ones, whatever they drew there.
    std::vector<const ScenePass*> over;
    for (std::size_t i = 0; i < frame.passes.size(); ++i) {
        over.clear();
        for (std::size_t j = i + 1; j < frame.passes.size(); ++j)
            if (!frame.passes[j].camera.clear_color) over.push_back(&frame.passes[j]);
        d.draw_pass(frame.passes[i], frame.width, frame.height, occluders, hidden, over);
    }
    d.draw_ui(frame);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    // Last, because draw_pass and draw_ui use pointers into the text cache while they run.
    d.evict_texts();
}

// Copies the last frame, top row first. It reads what the framebuffer holds now, so call it after
// render and before the window's buffers are swapped. On a GL error width and height are already
// written while rgba keeps its old contents.
bool Renderer::read_pixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    Impl& d = *impl_;
    if (!d.ready || d.last_width <= 0 || d.last_height <= 0) return false;
    width = d.last_width;
    height = d.last_height;
    std::vector<uint8_t> bottom_up(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(bottom_up.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL delivers the bottom row first; with height 3, row 0 of the result is copied from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottom_up.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                    rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
    return true;
}

const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

// Adds or replaces a texture; `rgba` must hold width * height * 4 bytes, which this overload
// cannot check. Needs a ready renderer, and release empties the map, so textures have to be
// registered again after each init.
bool Renderer::register_texture(const std::string& name, int width, int height, const uint8_t* rgba,
                                bool repeat) {
    Impl& d = *impl_;
    if (!d.ready || width <= 0 || height <= 0 || !rgba || name.empty()) return false;
    Texture fresh = upload_texture(width, height, rgba, repeat);
    auto it = d.textures.find(name);
    if (it != d.textures.end()) glDeleteTextures(1, &it->second.id);
    d.textures[name] = fresh;
    d.unmade_builtins.erase(name);
    d.warned_textures.erase(name);
    return true;
}

// Adds the size check the pointer overload cannot make. The product is taken in size_t because
// 30000 x 30000 x 4 is 3.6 billion and would overflow an int.
bool Renderer::register_texture(const std::string& name, int width, int height,
                                const std::vector<uint8_t>& rgba, bool repeat) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    return register_texture(name, width, height, rgba.data(), repeat);
}

bool Renderer::register_png(const std::string& name, const std::filesystem::path& path,
                            bool repeat) {
    Image image;
    if (!read_png(path, image)) {
        log_warning("render: cannot read " + path.string());
        return false;
    }
    return register_texture(name, image.width, image.height, image.rgba, repeat);
}

// Counts a built-in that is not made yet, since texture would make it when asked.
bool Renderer::has_texture(const std::string& name) const {
    return impl_->textures.count(name) != 0 || impl_->unmade_builtins.count(name) != 0;
}

// Items still naming the texture are drawn white from then on. A built-in other than white is
// forgotten as well and does not come back by itself until the next init.
void Renderer::remove_texture(const std::string& name) {
    Impl& d = *impl_;
    d.unmade_builtins.erase(name);
    auto it = d.textures.find(name);
    if (it == d.textures.end()) return;
    glDeleteTextures(1, &it->second.id);
    d.textures.erase(it);
    // The fallback must always exist.
    if (name == "white") {
        Image image = make_builtin_texture("white");
        d.textures["white"] = upload_texture(image.width, image.height, image.rgba.data(), true);
    }
}

// Rounds the size as draw_ui does, so both work at the same pixel size; 23.6 becomes 24, and
// anything below 1 becomes 1.
glm::vec2 Renderer::measure_text(const std::string& text, float font_px) {
    return impl_->text.measure(text, std::max(1, static_cast<int>(std::lround(font_px))));
}

}  // namespace engine::render
