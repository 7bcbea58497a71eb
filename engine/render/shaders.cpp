#include "engine/render/shaders.h"

namespace engine::render::shaders {

#ifdef __EMSCRIPTEN__
const char* const kHeader = "#version 300 es\n";  // WebGL 2
#else
const char* const kHeader = "#version 330 core\n";
#endif

const char* const kMeshVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform mat3 u_normal_matrix;
uniform vec2 u_tiling;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normal_matrix * a_normal;
    v_uv = a_uv * u_tiling;
    gl_Position = u_view_proj * world;
}
)";

// Lambert from one sun plus ambient, a little Blinn specular, exp2 fog by eye distance.
const char* const kMeshFragment = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform int u_lit;
uniform int u_cutout;
uniform vec3 u_camera;
uniform vec3 u_ambient;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_fog_color;
uniform float u_fog_density;
void main() {
    vec4 texel = texture(u_texture, v_uv);
    // Cut-outs follow the texture alone, so an opaque material's colour alpha never hides it.
    if (u_cutout != 0 && texel.a < 0.5) discard;
    vec4 albedo = texel * u_color;
    vec3 to_eye = u_camera - v_world;
    float dist = length(to_eye);
    vec3 rgb = albedo.rgb;
    if (u_lit != 0) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -u_sun_dir;
        float diffuse = max(dot(n, l), 0.0);
        vec3 h = normalize(l + to_eye / max(dist, 1e-4));
        float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), 32.0) * 0.15 : 0.0;
        rgb = rgb * (u_ambient + u_sun_color * diffuse) + u_sun_color * specular;
    }
    if (u_fog_density > 0.0) {
        float fd = u_fog_density * dist;
        rgb = mix(u_fog_color, rgb, exp(-fd * fd));
    }
    o_color = vec4(rgb, u_cutout != 0 ? 1.0 : albedo.a);
}
)";

// One triangle over the viewport at the far plane; the view ray of each pixel picks the colour.
const char* const kSkyVertex = R"(
precision highp float;
uniform mat4 u_inv_view_proj;
out vec4 v_far;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // The far-plane point is linear in screen position, so it can be unprojected per vertex.
    v_far = u_inv_view_proj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Zenith-to-horizon gradient tinted by the environment, a sun glow, soft clouds turned by
// the sky rotation, and the fog colour rising from the horizon so fogged meshes melt into it.
const char* const kSkyFragment = R"(
precision highp float;
in vec4 v_far;
out vec4 o_color;
uniform vec3 u_tint;
uniform float u_rotation;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_fog_color;
uniform float u_fog_amount;
uniform sampler2D u_clouds;
void main() {
    vec3 dir = normalize(v_far.xyz / v_far.w);
    float e = dir.y;
    vec3 zenith = u_tint * 0.8;
    vec3 horizon = mix(u_tint, vec3(1.0), 0.5);
    vec3 below = mix(u_tint, vec3(0.42, 0.40, 0.36), 0.6);
    vec3 col = e >= 0.0 ? mix(horizon, zenith, pow(e, 0.6))
                        : mix(horizon, below, clamp(pow(-e, 0.4), 0.0, 1.0));
    float sun = max(dot(dir, -u_sun_dir), 0.0);
    col += u_sun_color * (pow(sun, 800.0) * 2.0 + pow(sun, 12.0) * 0.18);
    float c = cos(u_rotation);
    float s = sin(u_rotation);
    vec3 r = vec3(c * dir.x - s * dir.z, dir.y, s * dir.x + c * dir.z);
    if (r.y > 0.0) {
        vec2 uv = r.xz / (r.y + 0.15) * 1.3;
        // Large puffs, roughened by a finer octave of the same noise.
        float n = texture(u_clouds, uv * 0.12).a + (texture(u_clouds, uv * 0.41 + 0.31).a - 0.3) * 0.3;
        float cover = smoothstep(0.12, 0.6, n) * smoothstep(0.02, 0.25, r.y);
        vec3 cloud = mix(vec3(0.80, 0.82, 0.86), vec3(1.0), smoothstep(0.4, 0.9, n)) *
                     mix(vec3(1.0), u_sun_color, 0.3);
        col = mix(col, cloud, cover * 0.85);
    }
    float haze = e >= 0.0 ? 1.0 - smoothstep(0.0, 0.25, e) : 1.0;
    col = mix(col, u_fog_color, u_fog_amount * haze);
    o_color = vec4(col, 1.0);
}
)";

// A rect in window pixels (origin top-left) as a four-vertex strip.
const char* const kUiVertex = R"(
precision highp float;
uniform vec2 u_screen;
uniform vec4 u_rect;
uniform vec4 u_uv;
// Pivot x, y and the angle in radians, counter-clockwise as seen (window y runs down).
uniform vec3 u_turn;
out vec2 v_uv;
out vec2 v_local;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vec2 px = u_rect.xy + corner * u_rect.zw;
    vec2 d = px - u_turn.xy;
    float c = cos(u_turn.z);
    float s = sin(u_turn.z);
    px = u_turn.xy + vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
    v_local = corner;
    v_uv = vec2(mix(u_uv.x, u_uv.z, corner.x), mix(u_uv.y, u_uv.w, corner.y));
    gl_Position = vec4(px.x / u_screen.x * 2.0 - 1.0, 1.0 - px.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Radial fill: clockwise from the top; u_radial < 0 turns it off.
const char* const kUiFragment = R"(
precision highp float;
in vec2 v_uv;
in vec2 v_local;
out vec4 o_color;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform float u_radial;
void main() {
    if (u_radial >= 0.0) {
        vec2 p = v_local - vec2(0.5);
        float angle = atan(p.x, -p.y);
        if (angle < 0.0) angle += 6.28318531;
        if (angle > u_radial * 6.28318531) discard;
    }
    o_color = texture(u_texture, v_uv) * u_color;
}
)";

}  // namespace engine::render::shaders
