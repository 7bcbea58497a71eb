/*
 * Turns a pass's sprites into triangles on the CPU and draws them in two batches. draw sets the
 * shared uniforms and state, then for the alpha batch and after it the additive batch lets build
 * fill scratch_ and submit upload and draw it. Both batches go through the same vertex buffer, so
 * each must be submitted before the next is built. init must have succeeded first; until then draw
 * returns 0.
 */
#include "engine/render/particle_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/gl_program.h"
#include "engine/render/shaders.h"

namespace engine::render {
namespace {

// The corner is interpolated across the quad so the fragment shader can measure the distance from
// the sprite's centre. v_visible is the fraction fog leaves: density 0.01 at distance 100 gives
// exp(-1), about 0.37.
const char* const kParticleVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
uniform vec3 u_camera;
uniform float u_fog_density;
out vec2 v_corner;
out vec4 v_color;
out float v_visible;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    float fd = u_fog_density * length(a_position - u_camera);
    v_visible = exp(-fd * fd);
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// A soft round sprite; fog pulls alpha sprites to the fog colour and fades additive ones.
const char* const kParticleFragment = R"(
precision highp float;
in vec2 v_corner;
in vec4 v_color;
in float v_visible;
out vec4 o_color;
uniform vec3 u_fog_color;
uniform int u_additive;
void main() {
    float soft = 1.0 - smoothstep(0.35, 1.0, length(v_corner));
    if (soft <= 0.0) discard;
    float alpha = v_color.a * soft;
    if (u_additive != 0) {
        o_color = vec4(v_color.rgb, alpha * v_visible);
    } else {
        o_color = vec4(mix(u_fog_color, v_color.rgb, v_visible), alpha);
    }
}
)";

}  // namespace

// May be called again, as it frees the earlier objects first. If linking fails, program_ stays 0
// and draw does nothing.
bool ParticleBatch::init() {
    release();
    program_ = link_program(kParticleVertex, kParticleFragment, "", "particle");
    if (!program_) return false;
    u_view_proj_ = glGetUniformLocation(program_, "u_view_proj");
    u_camera_ = glGetUniformLocation(program_, "u_camera");
    u_fog_color_ = glGetUniformLocation(program_, "u_fog_color");
    u_fog_density_ = glGetUniformLocation(program_, "u_fog_density");
    u_additive_ = glGetUniformLocation(program_, "u_additive");

    // The vertex array records the layout together with the buffer bound at each
    // glVertexAttribPointer call, so vbo_ has to be bound before them.
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return true;
}

// Zeroing the names makes a second call harmless. The destructor deletes no GL objects, so the
// owner calls this while the context is still current.
void ParticleBatch::release() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    vbo_ = vao_ = program_ = 0;
}

void ParticleBatch::build(const ScenePass& pass, bool additive, std::vector<Vertex>& out) const {
    const CameraView& cam = pass.camera;
    const glm::vec3 right = cam.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = cam.rotation * glm::vec3(0, 1, 0);
    std::vector<const ParticleSprite*> chosen;
    for (const ParticleSprite& s : pass.particles)
        if (s.additive == additive && s.size > 0 && s.color.w > 0) chosen.push_back(&s);
    // The cut comes before the sort, so it keeps the first sprites in the pass's order, whatever
    // their distance.
    if (chosen.size() > kMaxSprites) chosen.resize(kMaxSprites);
    // Additive sprites need no sorting, because a sum is the same in any order.
    if (!additive) {
        // Farthest first, so nearer puffs cover farther ones.
        std::stable_sort(chosen.begin(), chosen.end(),
                         [&](const ParticleSprite* a, const ParticleSprite* b) {
                             const glm::vec3 da = a->position - cam.position;
                             const glm::vec3 db = b->position - cam.position;
                             return glm::dot(da, da) > glm::dot(db, db);
                         });
    }
    out.clear();
    out.reserve(chosen.size() * 6);
    auto put = [&](const glm::vec3& p, float cx, float cy, const glm::vec4& c) {
        out.push_back({{p.x, p.y, p.z}, {cx, cy}, {c.x, c.y, c.z, c.w}});
    };
    for (const ParticleSprite* s : chosen) {
        const float half = s->size * 0.5f;
        glm::vec3 a, b, c, d;  // corners (-1,-1), (1,-1), (1,1), (-1,1)
        if (glm::dot(s->stretch, s->stretch) > 1e-8f) {
            // A streak from the tail to the head, turned about its own axis to face the camera.
            const glm::vec3 head = s->position, tail = s->position - s->stretch;
            // The side is at right angles to both the streak and the line of sight. With the
            // camera at the origin, position (0,0,5), stretch (0,2,0) and size 0.1, the cross
            // product is (10,0,0) and side becomes (0.05,0,0). Looking straight along the streak
            // makes it vanish, and the camera's right takes its place.
            glm::vec3 side = glm::cross(s->stretch, head - cam.position);
            if (glm::dot(side, side) < 1e-12f) side = right;
            side = glm::normalize(side) * half;
            a = tail - side;
            b = tail + side;
            c = head + side;
            d = head - side;
        } else {
            const glm::vec3 r = right * half, u = up * half;
            a = s->position - r - u;
            b = s->position + r - u;
            c = s->position + r + u;
            d = s->position - r + u;
        }
        // Two triangles, a b c and a c d, sharing the diagonal; there is no index buffer.
        put(a, -1, -1, s->color);
        put(b, 1, -1, s->color);
        put(c, 1, 1, s->color);
        put(a, -1, -1, s->color);
        put(c, 1, 1, s->color);
        put(d, -1, 1, s->color);
    }
}

// Expects vao_ and vbo_ bound. glBufferData replaces the whole storage, so the second batch does
// not disturb the data the first draw still reads.
int ParticleBatch::submit(const std::vector<Vertex>& vertices) {
    if (vertices.empty()) return 0;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    return 1;
}

int ParticleBatch::draw(const ScenePass& pass, int frame_width, int frame_height) {
    if (!program_ || pass.particles.empty()) return 0;
    const CameraView& cam = pass.camera;
    // A pass with an empty viewport drew nothing and set no viewport to draw into.
    if (std::lround(cam.viewport.z * frame_width) <= 0 ||
        std::lround(cam.viewport.w * frame_height) <= 0)
        return 0;
    const float aspect = viewport_aspect(cam, frame_width, frame_height);
    const glm::mat4 view_proj = projection_matrix(cam, aspect) * view_matrix(cam);
    glUseProgram(program_);
    glUniformMatrix4fv(u_view_proj_, 1, GL_FALSE, glm::value_ptr(view_proj));
    glUniform3fv(u_camera_, 1, glm::value_ptr(cam.position));
    glUniform3fv(u_fog_color_, 1, glm::value_ptr(pass.env.fog_color));
    glUniform1f(u_fog_density_, pass.env.fog ? std::max(pass.env.fog_density, 0.0f) : 0.0f);
    glBindVertexArray(vao_);
    // The GL_ARRAY_BUFFER binding is not part of the vertex array, so submit's upload needs it
    // bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Sprites are hidden by nearer meshes but write no depth, so they do not cut holes in one
    // another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    int calls = 0;
    build(pass, false, scratch_);
    glUniform1i(u_additive_, 0);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    calls += submit(scratch_);
    build(pass, true, scratch_);
    glUniform1i(u_additive_, 1);
    // Additive sprites add to what is there instead of replacing a share of it. The alpha factors
    // ZERO and ONE leave the framebuffer's alpha unchanged in both batches.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    calls += submit(scratch_);
    // Depth writes go back on, because a later depth clear would otherwise have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine::render
