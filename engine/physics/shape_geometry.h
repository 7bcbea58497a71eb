#pragma once
// Exact geometry of the primitive shapes, in the body's local frame (scale already applied).
// Ray casts and point queries use it directly: Bullet's convex casts are off by millimetres
// on round shapes, which a long shot magnifies.
#include <glm/vec3.hpp>

#include "engine/physics/physics_world.h"

namespace engine::physics::detail {

// half: box half extents; sphere x = radius; capsule x = radius, y = half the length of the
// segment between the cap centres; cylinder x = radius, y = half height.
struct Primitive {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 half{0.5f};
    glm::vec3 center{0.0f};
};

Primitive make_primitive(const ShapeDesc& desc, glm::vec3 scale);

// First entry of the ray origin + t * dir (dir of unit length) into the shape with
// 0 <= t <= max_t. A ray starting inside does not hit.
bool ray_primitive(const Primitive& shape, glm::vec3 origin, glm::vec3 dir, float max_t, float& t,
                   glm::vec3& normal);

// The point of the solid shape nearest to p (p itself when inside).
glm::vec3 closest_point(const Primitive& shape, glm::vec3 p);

}  // namespace engine::physics::detail
