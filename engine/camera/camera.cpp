/*
 * Chooses which cameras are in use and converts points between screen pixels, viewport fractions
 * (0 to 1 across the camera's rectangle) and world space. Screen conversions go through the
 * viewport ones, which go through camera space, where the camera looks along +z and fieldOfView is
 * the vertical angle. Results are worked out on each call from the fields, the transform and the
 * current screen size. The two directions and projection_matrix share the same geometry, so a
 * change to one must be made in the others.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

Camera* Camera::main() {
    // The first tagged node nearly always carries the answer; scan the rest only when not.
    if (SceneNode* first = world().find_with_tag("MainCamera")) {
        for (Camera* c : first->get_scripts<Camera>())
            if (c->is_active_and_enabled()) return c;
    }
    for (SceneNode* n : world().find_all_with_tag("MainCamera")) {
        for (Camera* c : n->get_scripts<Camera>())
            if (c->is_active_and_enabled()) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::all_cameras_in_draw_order() {
    std::vector<Camera*> out;
    for (Camera* c : world().find_scripts<Camera>())
        if (c->is_active_and_enabled()) out.push_back(c);
    // Lower depth comes first; the stable sort keeps cameras of equal depth in the order the world
    // found them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// viewportRect holds x, y, width and height as screen fractions: {0.5, 0, 0.5, 1} on 1920x1080
// gives {960, 0, 960, 1080}.
glm::vec4 Camera::pixel_rect() const {
    const glm::vec2 screen = input().screen_size();
    return {viewportRect.x * screen.x, viewportRect.y * screen.y, viewportRect.z * screen.x,
            viewportRect.w * screen.y};
}

float Camera::aspect() const {
    const glm::vec4 r = pixel_rect();
    return r.w > 0 ? r.z / r.w : 1.0f;
}

// Points outside the rectangle give values below 0 or above 1. A rectangle without size answers
// the centre instead of dividing by zero.
glm::vec2 Camera::screen_to_viewport(glm::vec2 pixels) const {
    const glm::vec4 r = pixel_rect();
    return {r.z > 0 ? (pixels.x - r.x) / r.z : 0.5f, r.w > 0 ? (pixels.y - r.y) / r.w : 0.5f};
}

// v.z is the depth along the view axis, not the distance to the point. At 90 degrees and aspect 2,
// {1, 0.5, 10} becomes {20, 0, 10}.
glm::vec3 Camera::viewport_to_camera_space(glm::vec3 v) const {
    const float half_h = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float half_w = half_h * aspect();
    return {(2 * v.x - 1) * half_w * v.z, (2 * v.y - 1) * half_h * v.z, v.z};
}

Ray Camera::viewport_point_to_ray(glm::vec2 viewport) const {
    const Transform& t = transform();
    const glm::vec3 on_near = viewport_to_camera_space({viewport, nearClipPlane});
    Ray ray;
    ray.origin = t.position() + t.rotation() * on_near;
    // The ray runs from the camera's position through the near-plane point, so nearClipPlane must
    // be above 0: at 0 the vector has no direction.
    ray.direction = glm::normalize(t.rotation() * on_near);
    return ray;
}

Ray Camera::screen_point_to_ray(glm::vec2 pixels) const {
    return viewport_point_to_ray(screen_to_viewport(pixels));
}

glm::vec3 Camera::viewport_to_world_point(glm::vec3 v) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * viewport_to_camera_space(v);
}

glm::vec3 Camera::screen_to_world_point(glm::vec3 p) const {
    return viewport_to_world_point({screen_to_viewport({p.x, p.y}), p.z});
}

glm::vec3 Camera::world_to_viewport_point(glm::vec3 world) const {
    const Transform& t = transform();
    const glm::vec3 c = glm::inverse(t.rotation()) * (world - t.position());
    const float half_h = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float half_w = half_h * aspect();
    // A point in the camera's own plane has no projection; answer the centre.
    if (std::fabs(c.z) < 1e-12f) return {0.5f, 0.5f, 0};
    // Undoes viewport_to_camera_space: {20, 0, 10} gives {1, 0.5, 10} again. Behind the camera z
    // is negative and x and y come out mirrored, so check z before using them.
    return {(c.x / (c.z * half_w) + 1) * 0.5f, (c.y / (c.z * half_h) + 1) * 0.5f, c.z};
}

glm::vec3 Camera::world_to_screen_point(glm::vec3 world) const {
    const glm::vec3 v = world_to_viewport_point(world);
    const glm::vec4 r = pixel_rect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::mat4 Camera::view_matrix() const {
    const Transform& t = transform();
    // Built from position and rotation only, so a node's scale does not distort the view.
    const glm::mat4 camera_to_world =
        glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(camera_to_world);
}

glm::mat4 Camera::projection_matrix() const {
    // Left-handed to match +z as forward; depth maps to -1..1 between the clip planes.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

ENGINE_REGISTER(Camera, NodeScript) {
    r.field("fieldOfView", &Camera::fieldOfView);
    r.field("nearClipPlane", &Camera::nearClipPlane);
    r.field("farClipPlane", &Camera::farClipPlane);
    r.field("depth", &Camera::depth);
    r.field("clearDepthOnly", &Camera::clearDepthOnly);
    r.field("cullingMask", &Camera::cullingMask);
    r.field("viewportRect", &Camera::viewportRect);
    r.field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
