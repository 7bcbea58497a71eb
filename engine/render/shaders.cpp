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
#ifdef OCCLUDER
    gl_Position.z = -gl_Position.w;
#endif
}
)";

// Lambert from one sun plus ambient, a little Blinn specular, exp2 fog by eye distance.
// Built in variants chosen per draw, so no pixel pays for what its material does not use:
// TEXTURED samples the texture (a plain colour does not), LIT applies the sun, OPAQUE writes
// alpha 1, CUTOUT discards texels below half alpha. Only CUTOUT discards: a shader that may
// discard has its depth test run after shading on a software rasteriser, so every hidden pixel
// would be shaded in full.
const char* const kMeshFragment = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform vec3 u_camera;
uniform vec3 u_ambient;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_fog_color;
uniform float u_fog_density;
void main() {
#ifdef TEXTURED
    vec4 texel = texture(u_texture, v_uv);
#else
    vec4 texel = vec4(1.0);
#endif
#ifdef CUTOUT
    // Cut-outs follow the texture alone, so an opaque material's colour alpha never hides it.
    if (texel.a < 0.5) discard;
#endif
    vec4 albedo = texel * u_color;
    vec3 to_eye = u_camera - v_world;
    float dist = length(to_eye);
    vec3 rgb = albedo.rgb;
#ifdef LIT
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -u_sun_dir;
    float diffuse = max(dot(n, l), 0.0);
    vec3 h = normalize(l + to_eye / max(dist, 1e-4));
    // x^32 by squaring: a software rasteriser pays far more for pow's log and exp.
    float s2 = max(dot(n, h), 0.0);
    s2 *= s2;
    s2 *= s2;
    s2 *= s2;
    s2 *= s2;
    float specular = diffuse > 0.0 ? s2 * s2 * 0.15 : 0.0;
    rgb = rgb * (u_ambient + u_sun_color * diffuse) + u_sun_color * specular;
#endif
    if (u_fog_density > 0.0) {
        float fd = u_fog_density * dist;
        rgb = mix(u_fog_color, rgb, exp(-fd * fd));
    }
#ifdef OPAQUE
    o_color = vec4(rgb, 1.0);
#else
    o_color = vec4(rgb, albedo.a);
#endif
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

// The sky shaded at a lower resolution, stretched over the pass at the far plane.
const char* const kSkyStretchVertex = R"(
precision highp float;
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyStretchFragment = R"(
precision mediump float;
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_sky;
void main() {
    o_color = vec4(texture(u_sky, v_uv).rgb, 1.0);
}
)";

// Zenith-to-horizon gradient tinted by the environment, a sun glow, soft clouds turned by
// the sky rotation, and the fog colour rising from the horizon so fogged meshes melt into it.
const char* const kSkyFragment = R"(
precision highp float;
in vec4 v_far;
out vec4 o_color;
uniform vec3 u_tint;
// cos and sin of the sky rotation.
uniform vec2 u_rotation;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_fog_color;
uniform float u_fog_amount;
uniform sampler2D u_clouds;
void main() {
    // w is the same positive number at every far-plane point, so it cannot turn the direction.
    vec3 dir = normalize(v_far.xyz);
    float e = dir.y;
    vec3 zenith = u_tint * 0.8;
    vec3 horizon = mix(u_tint, vec3(1.0), 0.5);
    vec3 below = mix(u_tint, vec3(0.42, 0.40, 0.36), 0.6);
    float t = pow(abs(e), e >= 0.0 ? 0.6 : 0.4);
    vec3 col = mix(horizon, e >= 0.0 ? zenith : below, min(t, 1.0));
    // sun^800 for the disc and sun^12 for the glow, by squaring (cheaper than pow's log and
    // exp on a software rasteriser): 800 = 512 + 256 + 32, 12 = 8 + 4.
    float s1 = max(dot(dir, -u_sun_dir), 0.0);
    float s4 = s1 * s1;
    s4 *= s4;
    float s8 = s4 * s4;
    float s32 = s8 * s8;
    s32 *= s32;
    float s256 = s32 * s32;
    s256 *= s256;
    s256 *= s256;
    float s512 = s256 * s256;
    col += u_sun_color * (s512 * s256 * s32 * 2.0 + s8 * s4 * 0.18);
    float c = u_rotation.x;
    float s = u_rotation.y;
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
#ifdef OCCLUDER
    gl_Position.z = -1.0;
#endif
}
)";

// Variants: TEXTURED samples the texture (a plain rect does not); RADIAL fills clockwise from
// the top up to u_radial of a turn; OCCLUDER (with colour writes off) only marks depth.
const char* const kUiFragment = R"(
precision highp float;
in vec2 v_uv;
in vec2 v_local;
out vec4 o_color;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform float u_radial;
void main() {
#ifdef RADIAL
    vec2 p = v_local - vec2(0.5);
    float angle = atan(p.x, -p.y);
    if (angle < 0.0) angle += 6.28318531;
    if (angle > u_radial * 6.28318531) discard;
#endif
#ifdef TEXTURED
    o_color = texture(u_texture, v_uv) * u_color;
#else
    o_color = u_color;
#endif
}
)";

}  // namespace engine::render::shaders
