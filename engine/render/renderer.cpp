#include "engine/render/renderer.h"

#include "engine/render/gl.h"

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
#include "engine/render/image.h"
#include "engine/render/mesh_data.h"
#include "engine/render/particle_batch.h"
#include "engine/render/shaders.h"
#include "engine/render/text_raster.h"
#include "engine/render/texture_data.h"

namespace engine::render {
namespace {

constexpr int kShapeCount = 6;
// World texts are rasterised at this size and scaled, sharp enough for a zoomed scope.
constexpr int kWorldTextPx = 64;
// Text textures not drawn for this many frames are freed once the cache grows past its limit.
constexpr uint64_t kTextIdleFrames = 120;
constexpr std::size_t kTextCacheLimit = 256;
// Distance at which the sky's horizon haze matches fully fogged meshes.
constexpr float kHorizonDistance = 400;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
};

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
};

struct TextEntry {
    Texture texture;
    uint64_t last_used = 0;
};

GLuint compile(GLenum type, const char* body, const char* what) {
    GLuint shader = glCreateShader(type);
    const char* sources[] = {shaders::kHeader, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log_error(std::string("render: ") + what + " shader does not compile: " + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(const char* vertex, const char* fragment, const char* what) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, what);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, what);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        log_error(std::string("render: ") + what + " program does not link: " + info);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Uploads rows top first so that texture v = 1 is the image's top row, as the meshes expect.
Texture upload(int width, int height, const uint8_t* rgba, bool repeat) {
    std::vector<uint8_t> flipped(static_cast<std::size_t>(width) * height * 4);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba + static_cast<std::size_t>(height - 1 - y) * row, row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(y * row));
    Texture t{0, width, height};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

GpuMesh upload(const MeshData& data) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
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
    std::array<glm::vec4, 6> planes = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
                                       row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

float max_axis_scale(const glm::mat4& m) {
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

struct Renderer::Impl {
    bool ready = false;
    GpuMesh meshes[kShapeCount];
    GLuint empty_vao = 0;

    struct MeshProgram {
        GLuint id = 0;
        GLint model, view_proj, normal_matrix, tiling, color, lit, cutout, camera, ambient, sun_dir,
            sun_color, fog_color, fog_density, texture;
    } mesh;
    struct SkyProgram {
        GLuint id = 0;
        GLint inv_view_proj, tint, rotation, sun_dir, sun_color, fog_color, fog_amount, clouds;
    } sky;
    struct UiProgram {
        GLuint id = 0;
        GLint screen, rect, uv, color, texture, radial, turn;
    } ui;

    std::unordered_map<std::string, Texture> textures;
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
    const Texture& texture(const std::string& name);
    const TextEntry* text_texture(const std::string& text, int px, int wrap, TextAlign align);
    void set_front_face(GLenum face) {
        if (face != front_face) glFrontFace(face);
        front_face = face;
    }
    void draw_mesh(MeshShape shape, const glm::mat4& model, const Material& material,
                   GLuint texture_id, bool cutout);
    void draw_pass(const ScenePass& pass, int frame_width, int frame_height);
    void draw_sky(const ScenePass& pass, float aspect);
    void draw_ui(const Frame& frame);
    void evict_texts();
    void release();
};

bool Renderer::Impl::build_programs() {
    mesh.id = link(shaders::kMeshVertex, shaders::kMeshFragment, "mesh");
    sky.id = link(shaders::kSkyVertex, shaders::kSkyFragment, "sky");
    ui.id = link(shaders::kUiVertex, shaders::kUiFragment, "ui");
    if (!mesh.id || !sky.id || !ui.id) return false;
    auto at = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    mesh.model = at(mesh.id, "u_model");
    mesh.view_proj = at(mesh.id, "u_view_proj");
    mesh.normal_matrix = at(mesh.id, "u_normal_matrix");
    mesh.tiling = at(mesh.id, "u_tiling");
    mesh.color = at(mesh.id, "u_color");
    mesh.lit = at(mesh.id, "u_lit");
    mesh.cutout = at(mesh.id, "u_cutout");
    mesh.camera = at(mesh.id, "u_camera");
    mesh.ambient = at(mesh.id, "u_ambient");
    mesh.sun_dir = at(mesh.id, "u_sun_dir");
    mesh.sun_color = at(mesh.id, "u_sun_color");
    mesh.fog_color = at(mesh.id, "u_fog_color");
    mesh.fog_density = at(mesh.id, "u_fog_density");
    mesh.texture = at(mesh.id, "u_texture");
    sky.inv_view_proj = at(sky.id, "u_inv_view_proj");
    sky.tint = at(sky.id, "u_tint");
    sky.rotation = at(sky.id, "u_rotation");
    sky.sun_dir = at(sky.id, "u_sun_dir");
    sky.sun_color = at(sky.id, "u_sun_color");
    sky.fog_color = at(sky.id, "u_fog_color");
    sky.fog_amount = at(sky.id, "u_fog_amount");
    sky.clouds = at(sky.id, "u_clouds");
    ui.screen = at(ui.id, "u_screen");
    ui.rect = at(ui.id, "u_rect");
    ui.uv = at(ui.id, "u_uv");
    ui.color = at(ui.id, "u_color");
    ui.texture = at(ui.id, "u_texture");
    ui.radial = at(ui.id, "u_radial");
    ui.turn = at(ui.id, "u_turn");
    return true;
}

const Texture& Renderer::Impl::texture(const std::string& name) {
    auto it = textures.find(name.empty() ? std::string("white") : name);
    if (it != textures.end()) return it->second;
    if (warned_textures.insert(name).second)
        log_warning("render: no texture named \"" + name + "\"; drawing it white");
    return textures.at("white");
}

const TextEntry* Renderer::Impl::text_texture(const std::string& str, int px, int wrap,
                                              TextAlign align) {
    if (str.empty()) return nullptr;
    if (!text.is_open()) {
        if (!warned_no_font) log_warning("render: no font; texts are not drawn");
        warned_no_font = true;
        return nullptr;
    }
    std::string key = std::to_string(px) + ':' + std::to_string(wrap) + ':' +
                      std::to_string(static_cast<int>(align)) + ':' + str;
    auto it = text_cache.find(key);
    if (it == text_cache.end()) {
        Image image = text.render(str, px, wrap, align);
        TextEntry entry;
        if (!image.empty())
            entry.texture = upload(image.width, image.height, image.rgba.data(), false);
        it = text_cache.emplace(std::move(key), entry).first;
    }
    it->second.last_used = frame_index;
    return it->second.texture.id ? &it->second : nullptr;
}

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

void Renderer::Impl::draw_mesh(MeshShape shape, const glm::mat4& model, const Material& material,
                               GLuint texture_id, bool cutout) {
    const GpuMesh& m = meshes[static_cast<int>(shape)];
    glm::mat3 linear(model);
    // The world-to-GL mirror already flips winding; a mirrored model flips it back.
    set_front_face(glm::determinant(linear) < 0 ? GL_CCW : GL_CW);
    if (material.double_sided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glm::mat3 normal_matrix = glm::transpose(glm::inverse(linear));
    glUniformMatrix4fv(mesh.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(mesh.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
    glUniform2fv(mesh.tiling, 1, glm::value_ptr(material.tiling));
    glUniform4fv(mesh.color, 1, glm::value_ptr(material.color));
    glUniform1i(mesh.lit, material.unlit ? 0 : 1);
    glUniform1i(mesh.cutout, cutout ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, texture_id);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr);
    ++stats.draw_calls;
    stats.triangles += m.index_count / 3;
}

void Renderer::Impl::draw_pass(const ScenePass& pass, int frame_width, int frame_height) {
    const CameraView& cam = pass.camera;
    int vx = static_cast<int>(std::lround(cam.viewport.x * frame_width));
    int vy = static_cast<int>(std::lround(cam.viewport.y * frame_height));
    int vw = static_cast<int>(std::lround(cam.viewport.z * frame_width));
    int vh = static_cast<int>(std::lround(cam.viewport.w * frame_height));
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    glm::mat4 view_proj = projection_matrix(cam, aspect) * view_matrix(cam);
    auto planes = frustum_planes(view_proj);
    auto visible = [&](const DrawItem& item) {
        glm::vec3 centre(item.model[3]);
        float radius = mesh_bounding_radius(item.shape) * max_axis_scale(item.model);
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    };

    const Environment& env = pass.env;
    glm::vec3 sun_dir = glm::length(env.sun_direction) > 0 ? glm::normalize(env.sun_direction)
                                                           : glm::vec3(0, -1, 0);
    glUseProgram(mesh.id);
    glUniform1i(mesh.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glUniformMatrix4fv(mesh.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
    glUniform3fv(mesh.camera, 1, glm::value_ptr(cam.position));
    glUniform3fv(mesh.ambient, 1, glm::value_ptr(env.ambient));
    glUniform3fv(mesh.sun_dir, 1, glm::value_ptr(sun_dir));
    glUniform3fv(mesh.sun_color, 1, glm::value_ptr(env.sun_color));
    glUniform3fv(mesh.fog_color, 1, glm::value_ptr(env.fog_color));
    glUniform1f(mesh.fog_density, env.fog ? std::max(env.fog_density, 0.0f) : 0.0f);

    // Opaque first, grouped by texture and shape to spare state changes.
    struct Opaque {
        const DrawItem* item;
        GLuint texture;
    };
    std::vector<Opaque> opaque;
    struct Blended {
        float distance_sq;
        const DrawItem* item;
        const WorldText* text;
    };
    std::vector<Blended> blended;
    opaque.reserve(pass.items.size());
    for (const DrawItem& item : pass.items) {
        if (!visible(item)) {
            ++stats.culled;
            continue;
        }
        if (item.material.transparent) {
            glm::vec3 d = glm::vec3(item.model[3]) - cam.position;
            blended.push_back({glm::dot(d, d), &item, nullptr});
        } else {
            opaque.push_back({&item, texture(item.material.texture).id});
        }
    }
    std::stable_sort(opaque.begin(), opaque.end(), [](const Opaque& a, const Opaque& b) {
        if (a.texture != b.texture) return a.texture < b.texture;
        return static_cast<int>(a.item->shape) < static_cast<int>(b.item->shape);
    });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    for (const Opaque& o : opaque)
        draw_mesh(o.item->shape, o.item->model, o.item->material, o.texture, true);

    if (cam.clear_color) draw_sky(pass, aspect);

    for (const WorldText& t : pass.texts) {
        glm::vec3 d = glm::vec3(t.model[3]) - cam.position;
        blended.push_back({glm::dot(d, d), nullptr, &t});
    }
    if (blended.empty()) return;
    // Farthest first; equal distances keep their submission order.
    std::stable_sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) {
        return a.distance_sq > b.distance_sq;
    });
    glUseProgram(mesh.id);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    for (const Blended& b : blended) {
        if (b.item) {
            draw_mesh(b.item->shape, b.item->model, b.item->material,
                      texture(b.item->material.texture).id, false);
            continue;
        }
        const WorldText& t = *b.text;
        const TextEntry* entry = text_texture(t.text, kWorldTextPx, 0, TextAlign::Center);
        if (!entry) continue;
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
                  m, entry->texture.id, false);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Impl::draw_sky(const ScenePass& pass, float aspect) {
    const Environment& env = pass.env;
    CameraView at_origin = pass.camera;
    at_origin.position = glm::vec3(0);
    glm::mat4 inv = glm::inverse(projection_matrix(at_origin, aspect) * view_matrix(at_origin));
    glm::vec3 sun_dir = glm::length(env.sun_direction) > 0 ? glm::normalize(env.sun_direction)
                                                           : glm::vec3(0, -1, 0);
    float fog_amount = 0;
    if (env.fog) {
        float fd =
            std::max(env.fog_density, 0.0f) * std::min(pass.camera.far_plane, kHorizonDistance);
        fog_amount = 1 - std::exp(-fd * fd);
    }
    glUseProgram(sky.id);
    glUniformMatrix4fv(sky.inv_view_proj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky.tint, 1, glm::value_ptr(glm::vec3(env.sky_tint)));
    glUniform1f(sky.rotation, glm::radians(env.sky_rotation_deg));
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
    glDepthMask(GL_TRUE);
}

void Renderer::Impl::draw_ui(const Frame& frame) {
    if (frame.ui.empty()) return;
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(ui.id);
    glUniform1i(ui.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glUniform2f(ui.screen, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glBindVertexArray(empty_vao);
    for (const UiItem& item : frame.ui) {
        glm::vec4 rect = item.rect;
        // Texture v runs bottom to top, the rect top to bottom.
        glm::vec4 uv(0, 1, 1, 0);
        float radial = -1;
        GLuint texture_id = 0;
        if (item.kind == UiItem::Kind::Rect) {
            float amount = std::clamp(item.fill_amount, 0.0f, 1.0f);
            if (item.fill != FillMode::None && amount <= 0) continue;
            if (item.fill == FillMode::Horizontal) {
                rect.z *= amount;
                uv.z = amount;
            } else if (item.fill == FillMode::Radial) {
                radial = amount;
            }
            texture_id = texture(item.texture).id;
        } else {
            int px = std::max(1, static_cast<int>(std::lround(item.font_px)));
            int wrap = rect.z >= 1 ? static_cast<int>(rect.z) : 0;
            const TextEntry* entry = text_texture(item.text, px, wrap, item.align);
            if (!entry) continue;
            float w = static_cast<float>(entry->texture.width);
            float h = static_cast<float>(entry->texture.height);
            float x = item.align == TextAlign::Left     ? rect.x
                      : item.align == TextAlign::Center ? rect.x + (rect.z - w) / 2
                                                        : rect.x + rect.z - w;
            // Whole pixels keep glyphs sharp.
            rect = glm::vec4(std::round(x), std::round(rect.y + (rect.w - h) / 2), w, h);
            texture_id = entry->texture.id;
        }
        glUniform4fv(ui.rect, 1, glm::value_ptr(rect));
        glUniform4fv(ui.uv, 1, glm::value_ptr(uv));
        glUniform4fv(ui.color, 1, glm::value_ptr(item.color));
        glUniform1f(ui.radial, radial);
        glUniform3f(ui.turn, item.pivot.x, item.pivot.y, glm::radians(item.rotation));
        glBindTexture(GL_TEXTURE_2D, texture_id);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.draw_calls;
    }
    glDisable(GL_BLEND);
}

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
    for (GLuint p : {mesh.id, sky.id, ui.id})
        if (p) glDeleteProgram(p);
    mesh.id = sky.id = ui.id = 0;
    for (auto& [name, t] : textures) glDeleteTextures(1, &t.id);
    textures.clear();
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

bool Renderer::init(const std::filesystem::path& font) {
    shutdown();
    Impl& d = *impl_;
    if (!glGetString(GL_VERSION)) {
        log_error("render: no current GL context");
        return false;
    }
    if (!d.build_programs() || !d.particles.init()) {
        d.release();
        return false;
    }
    for (int s = 0; s < kShapeCount; ++s)
        d.meshes[s] = upload(build_mesh(static_cast<MeshShape>(s)));
    glGenVertexArrays(1, &d.empty_vao);
    for (const std::string& name : builtin_texture_names()) {
        Image image = make_builtin_texture(name);
        d.textures[name] = upload(image.width, image.height, image.rgba.data(), true);
    }
    d.text.open(font);
    d.front_face = GL_CW;
    glFrontFace(GL_CW);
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

void Renderer::render(const Frame& frame) {
    Impl& d = *impl_;
    d.stats = RenderStats{};
    if (!d.ready || frame.width <= 0 || frame.height <= 0) return;
    ++d.frame_index;
    d.last_width = frame.width;
    d.last_height = frame.height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const ScenePass& pass : frame.passes) {
        d.draw_pass(pass, frame.width, frame.height);
        d.stats.draw_calls += d.particles.draw(pass, frame.width, frame.height);
    }
    d.draw_ui(frame);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    d.evict_texts();
}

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
    for (int y = 0; y < height; ++y)
        std::copy_n(bottom_up.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                    rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
    return true;
}

const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

bool Renderer::register_texture(const std::string& name, int width, int height, const uint8_t* rgba,
                                bool repeat) {
    Impl& d = *impl_;
    if (!d.ready || width <= 0 || height <= 0 || !rgba || name.empty()) return false;
    Texture fresh = upload(width, height, rgba, repeat);
    auto it = d.textures.find(name);
    if (it != d.textures.end()) glDeleteTextures(1, &it->second.id);
    d.textures[name] = fresh;
    d.warned_textures.erase(name);
    return true;
}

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

bool Renderer::has_texture(const std::string& name) const {
    return impl_->textures.count(name) != 0;
}

void Renderer::remove_texture(const std::string& name) {
    Impl& d = *impl_;
    auto it = d.textures.find(name);
    if (it == d.textures.end()) return;
    glDeleteTextures(1, &it->second.id);
    d.textures.erase(it);
    // The fallback must always exist.
    if (name == "white") {
        Image image = make_builtin_texture("white");
        d.textures["white"] = upload(image.width, image.height, image.rgba.data(), true);
    }
}

glm::vec2 Renderer::measure_text(const std::string& text, float font_px) {
    return impl_->text.measure(text, std::max(1, static_cast<int>(std::lround(font_px))));
}

}  // namespace engine::render
