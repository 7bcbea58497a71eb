/*
 * Computes world values from the local position, rotation and scale on demand, by walking the
 * parent chain; no world value is stored. World setters convert into the parent's space and go
 * through the local setters, which call touch when something changed. Users of a transform compare
 * version() to learn whether it, or something above it, moved.
 */
#include "engine/core/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace engine {
namespace {
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign, so -90 becomes 270. A tiny negative angle would round up to 360 here,
    // which the next line turns into 0.
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}

// Calls f on the transforms from the root down to `node`, without recursion, so that a
// hierarchy of any depth is safe; folding parent-first keeps the rounding of parent * child.
template <class F>
void from_root(const SceneNode& node, F&& f) {
    constexpr size_t kInline = 32;
    const Transform* inline_chain[kInline];
    std::vector<const Transform*> deep;
    size_t depth = 0;
    for (const SceneNode* n = &node; n; n = n->parent()) {
        if (depth < kInline) {
            inline_chain[depth] = &n->transform();
        } else {
            // The first 32 levels need no heap. At the 33rd the array is copied into the vector,
            // which then holds the whole chain.
            if (deep.empty()) deep.assign(inline_chain, inline_chain + kInline);
            deep.push_back(&n->transform());
        }
        ++depth;
    }
    const Transform* const* chain = deep.empty() ? inline_chain : deep.data();
    for (size_t i = depth; i-- > 0;) f(*chain[i]);
}
}  // namespace

glm::quat quat_from_euler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor applies first; euler_from_quat assumes this same order.
    return qy * qx * qz;
}

glm::vec3 euler_from_quat(const glm::quat& qin) {
    const glm::quat q = glm::normalize(qin);
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; for R = Ry * Rx * Rz the (row 1, col 2) entry is -sin(x).
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and can't be told apart,
        // so z is set to 0 and y takes the whole turn.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

glm::mat4 Transform::local_matrix() const {
    // A point is scaled, then rotated, then moved: with scale 2 and position (1, 0, 0), point (1,
    // 0, 0) lands on (3, 0, 0).
    glm::mat4 m = glm::translate(glm::mat4(1), local_position_) * glm::mat4_cast(local_rotation_);
    return glm::scale(m, local_scale_);
}

glm::mat4 Transform::world_matrix() const {
    if (!node_.parent()) return local_matrix();
    bool first = true;
    glm::mat4 m(1);
    from_root(node_, [&](const Transform& t) {
        m = first ? t.local_matrix() : m * t.local_matrix();
        first = false;
    });
    return m;
}

glm::vec3 Transform::position() const {
    const SceneNode* p = node_.parent();
    return p ? p->transform().transform_point(local_position_) : local_position_;
}

void Transform::set_position(const glm::vec3& pos) {
    const SceneNode* p = node_.parent();
    set_local_position(p ? p->transform().inverse_transform_point(pos) : pos);
}

glm::quat Transform::rotation() const {
    if (!node_.parent()) return local_rotation_;
    bool first = true;
    glm::quat q(1, 0, 0, 0);
    from_root(node_, [&](const Transform& t) {
        q = first ? t.local_rotation_ : q * t.local_rotation_;
        first = false;
    });
    return q;
}

void Transform::set_rotation(const glm::quat& q) {
    const SceneNode* p = node_.parent();
    // world = parent * local, so the parent's inverse goes on the left.
    set_local_rotation(p ? glm::inverse(p->transform().rotation()) * q : q);
}

glm::vec3 Transform::lossy_scale() const {
    if (!node_.parent()) return local_scale_;
    bool first = true;
    glm::vec3 s(1);
    from_root(node_, [&](const Transform& t) {
        // Multiplies per axis and ignores rotation, so it is exact only while no rotated node sits
        // under an uneven scale.
        s = first ? t.local_scale_ : s * t.local_scale_;
        first = false;
    });
    return s;
}

glm::vec3 Transform::transform_point(const glm::vec3& pt) const {
    return glm::vec3(world_matrix() * glm::vec4(pt, 1));
}

glm::vec3 Transform::inverse_transform_point(const glm::vec3& pt) const {
    // Needs a matrix that can be inverted: a scale of 0 on any axis in the chain breaks this, and
    // set_position under such a parent too.
    return glm::vec3(glm::inverse(world_matrix()) * glm::vec4(pt, 1));
}

void Transform::rotate_local(const glm::vec3& degrees) {
    set_local_rotation(local_rotation_ * quat_from_euler(degrees));
}

void Transform::look_at(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 f = target - position();
    // A target at the node's own position gives no direction, so the rotation stays.
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(up, f);
    // Looking along `up` leaves no cross product; the x axis then serves as right.
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    set_rotation(glm::quat_cast(m));
}

void Transform::touch() {
    ++own_version_;
    node_.world().note_transform_change();
}

uint64_t Transform::version() const {
    uint64_t v = 0;
    for (const SceneNode* n = &node_; n; n = n->parent())
        v += n->transform().own_version_ + n->structure_version_;
    return v;
}

}  // namespace engine
