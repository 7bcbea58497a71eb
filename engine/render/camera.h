#pragma once
// The camera matrices the renderer draws with. Picking code builds its rays from the same
// functions, so a ray through a pixel hits what that pixel shows.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/render_types.h"

namespace engine::render {

// World to GL eye space. The world is left-handed (z forward), GL's eye space looks down -z, so
// the camera's z axis is mirrored here.
glm::mat4 view_matrix(const CameraView& camera);
// GL clip space with depth -1..1; `aspect` is the viewport's width over its height.
glm::mat4 projection_matrix(const CameraView& camera, float aspect);
// Aspect of the camera's viewport inside a frame of the given size in pixels.
float viewport_aspect(const CameraView& camera, int frame_width, int frame_height);

struct Ray {
    glm::vec3 origin{0};
    // Unit length.
    glm::vec3 direction{0, 0, 1};
};

// The ray from the near plane through a pixel of the frame (origin top-left, pixel centres at
// .5), taking the camera's viewport into account.
Ray screen_ray(const CameraView& camera, int frame_width, int frame_height, glm::vec2 pixel);

// Pixel position (origin top-left) of a world point, and in z its distance in front of the
// camera along its forward axis. False when the point is not in front of the camera.
bool world_to_screen(const CameraView& camera, int frame_width, int frame_height,
                     const glm::vec3& world, glm::vec3& screen);

}  // namespace engine::render
