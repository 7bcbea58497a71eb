/*
 * Turns shape descriptions into scaled primitives and solves ray entry and nearest points on them
 * in closed form. make_primitive settles what half means for each kind, and the ray and point
 * functions rely on that meaning. Both shift their input by the primitive's centre, so the helpers
 * work on shapes centred at the origin with their axis along y. No rotation is applied, so rays
 * and points must already be in the body's frame. No state is kept between calls.
 */
#include "engine/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace engine::physics::detail {

namespace {

// Shapes thinner than this would make Bullet's margins and inertia degenerate.
constexpr float kMinExtent = 1e-4f;
// Compared with a squared length in ray_cylinder_side but with a single direction component
// elsewhere, so the side test tolerates horizontal parts down to about 1e-6.
constexpr float kParallel = 1e-12f;

// Solves t*t + 2bt + c = 0, which needs d to be of unit length. From (0,0,-5) along +z with r = 1,
// b = -5, c = 24 and disc = 1, so t = 4. A sphere behind the origin gives a negative t and misses.
bool ray_sphere(glm::vec3 o, glm::vec3 d, float r, float& t) {
    const float b = glm::dot(o, d);
    const float c = glm::dot(o, o) - r * r;
    if (c < 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

// The side of a y-aligned cylinder of half height h, entered from outside its radius.
bool ray_cylinder_side(glm::vec3 o, glm::vec3 d, float r, float h, float& t) {
    // Only the horizontal part of d counts here and it is rarely of unit length, so a stays in the
    // quadratic.
    const float a = d.x * d.x + d.z * d.z;
    if (a < kParallel) return false;
    const float b = o.x * d.x + o.z * d.z;
    const float c = o.x * o.x + o.z * o.z - r * r;
    if (c < 0.0f) return false;
    const float disc = b * b - a * c;
    if (disc < 0.0f) return false;
    t = (-b - std::sqrt(disc)) / a;
    if (t < 0.0f) return false;
    // A near root beyond the ends is not an entry through the side; the ray may still come in
    // through a cap, which the callers test.
    return std::abs(o.y + t * d.y) <= h;
}

glm::vec3 closest_on_segment(float h, glm::vec3 p) {
    return {0.0f, std::clamp(p.y, -h, h), 0.0f};
}

// Intersects the ray's intervals between each pair of faces: the latest entry must not come after
// the earliest exit. From (-3,0,0) along +x with h = 1, x gives 2 to 4, y and z are skipped as
// parallel, and the result is t = 2 with normal (-1,0,0).
bool ray_box(glm::vec3 o, glm::vec3 d, glm::vec3 h, float& t, glm::vec3& normal) {
    float t_near = -std::numeric_limits<float>::infinity();
    float t_far = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kParallel) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv;
        float t2 = (h[i] - o[i]) * inv;
        // Entering through the face the ray points away from.
        float s = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > t_near) {
            t_near = t1;
            axis = i;
            sign = s;
        }
        t_far = std::min(t_far, t2);
    }
    // A negative t_near covers both a start inside the box and a box behind the ray; axis stays -1
    // when every component of d is near zero.
    if (axis < 0 || t_near > t_far || t_near < 0.0f) return false;
    t = t_near;
    normal = glm::vec3(0.0f);
    normal[axis] = sign;
    return true;
}

bool ray_capsule(glm::vec3 o, glm::vec3 d, float r, float h, float& t, glm::vec3& normal) {
    if (glm::dot(o - closest_on_segment(h, o), o - closest_on_segment(h, o)) < r * r) return false;
    float best = std::numeric_limits<float>::infinity();
    float candidate = 0.0f;
    if (ray_cylinder_side(o, d, r, h, candidate)) best = candidate;
    // Entry into the union is the earliest entry into any part, the origin being outside all.
    for (float cap : {h, -h}) {
        const glm::vec3 c(0.0f, cap, 0.0f);
        // Whole spheres are tested, not just the outer halves. An entry on an inner half lies
        // within the cylinder part, which the ray reached no later, so the minimum stays right.
        if (ray_sphere(o - c, d, r, candidate) && candidate < best) best = candidate;
    }
    if (!std::isfinite(best)) return false;
    t = best;
    const glm::vec3 p = o + t * d;
    normal = glm::normalize(p - closest_on_segment(h, p));
    return true;
}

bool ray_cylinder(glm::vec3 o, glm::vec3 d, float r, float h, float& t, glm::vec3& normal) {
    // The surface counts as inside here, whereas the other kinds can report a hit at t = 0 from
    // it.
    if (std::abs(o.y) <= h && o.x * o.x + o.z * o.z <= r * r) return false;
    float candidate = 0.0f;
    if (ray_cylinder_side(o, d, r, h, candidate)) {
        t = candidate;
        const glm::vec3 p = o + t * d;
        normal = glm::normalize(glm::vec3(p.x, 0.0f, p.z));
        return true;
    }
    if (std::abs(d.y) < kParallel) return false;
    // Only the cap facing the ray can be its entry.
    const float cap = d.y < 0.0f ? h : -h;
    if ((cap > 0.0f && o.y < cap) || (cap < 0.0f && o.y > cap)) return false;
    candidate = (cap - o.y) / d.y;
    const glm::vec3 p = o + candidate * d;
    if (p.x * p.x + p.z * p.z > r * r) return false;
    t = candidate;
    normal = glm::vec3(0.0f, cap > 0.0f ? 1.0f : -1.0f, 0.0f);
    return true;
}

}  // namespace

Primitive make_primitive(const ShapeDesc& desc, glm::vec3 scale) {
    const glm::vec3 s = glm::abs(scale);
    Primitive p;
    p.kind = desc.kind;
    // The centre keeps the sign of the scale, so a negative axis mirrors the offset while sizes
    // use absolute values.
    p.center = desc.center * scale;
    const float radial = std::max(s.x, s.z);
    switch (desc.kind) {
        case ShapeKind::Box:
            p.half = glm::max(glm::abs(desc.size) * s * 0.5f, glm::vec3(kMinExtent));
            break;
        case ShapeKind::Sphere:
            p.half = glm::vec3(std::max(std::abs(desc.size.x) * std::max(radial, s.y), kMinExtent));
            break;
        case ShapeKind::Capsule: {
            const float r = std::max(std::abs(desc.size.x) * radial, kMinExtent);
            const float height = std::abs(desc.size.y) * s.y;
            // Radius 0.5 and height 2 under scale (1,2,3) give r = 1.5, height 4 and a half
            // segment of 0.5. A height below twice the radius gives 0, which leaves a sphere.
            p.half = glm::vec3(r, std::max(height * 0.5f - r, 0.0f), r);
            break;
        }
        case ShapeKind::Cylinder: {
            const float r = std::max(std::abs(desc.size.x) * radial, kMinExtent);
            p.half = glm::vec3(r, std::max(std::abs(desc.size.y) * s.y * 0.5f, kMinExtent), r);
            break;
        }
    }
    return p;
}

bool ray_primitive(const Primitive& shape, glm::vec3 origin, glm::vec3 dir, float max_t, float& t,
                   glm::vec3& normal) {
    const glm::vec3 o = origin - shape.center;
    bool hit = false;
    switch (shape.kind) {
        case ShapeKind::Box:
            hit = ray_box(o, dir, shape.half, t, normal);
            break;
        case ShapeKind::Sphere:
            hit = ray_sphere(o, dir, shape.half.x, t);
            if (hit) normal = glm::normalize(o + t * dir);
            break;
        case ShapeKind::Capsule:
            hit = ray_capsule(o, dir, shape.half.x, shape.half.y, t, normal);
            break;
        case ShapeKind::Cylinder:
            hit = ray_cylinder(o, dir, shape.half.x, shape.half.y, t, normal);
            break;
    }
    // A miss can leave t unwritten, so hit is checked first. A hit beyond max_t has already
    // written t and normal, so they mean something only when this returns true.
    return hit && t <= max_t;
}

glm::vec3 closest_point(const Primitive& shape, glm::vec3 p) {
    const glm::vec3 q = p - shape.center;
    switch (shape.kind) {
        case ShapeKind::Box:
            return shape.center + glm::clamp(q, -shape.half, shape.half);
        case ShapeKind::Sphere:
        case ShapeKind::Capsule: {
            const float h = shape.kind == ShapeKind::Capsule ? shape.half.y : 0.0f;
            const glm::vec3 axis_point = closest_on_segment(h, q);
            const glm::vec3 off = q - axis_point;
            const float len = glm::length(off);
            // Returning here also keeps a zero len out of the division below, since the radius is
            // at least kMinExtent.
            if (len <= shape.half.x) return p;
            return shape.center + axis_point + off * (shape.half.x / len);
        }
        case ShapeKind::Cylinder: {
            // A cylinder is a disc times an interval: project onto each.
            glm::vec3 r(q.x, 0.0f, q.z);
            const float len = glm::length(r);
            if (len > shape.half.x) r *= shape.half.x / len;
            return shape.center + glm::vec3(r.x, std::clamp(q.y, -shape.half.y, shape.half.y), r.z);
        }
    }
    return p;
}

}  // namespace engine::physics::detail
