#pragma once
// Camera: a perspective view from its node. The node's rotation sets the view (left-handed,
// y up: an unrotated camera looks along +z with +x to the right of the screen); scale is
// ignored. Screen points are pixels of engine::input().screen_size() with the origin at the
// bottom-left corner; viewport points are 0..1 over the camera's viewport rectangle.
//
// Glossary of the point conversions:
//   ray        starts on the near plane and points away from the camera (unit direction).
//   depth      the z of a screen or viewport point: distance along the camera's forward axis
//              (not along the ray), as the renderer's depth buffer counts it.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/script.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 point_at(float distance) const { return origin + direction * distance; }
};

class Camera : public NodeScript {
    ENGINE_SCRIPT(Camera)
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;                     // draw order: higher is drawn later (on top)
    bool clearDepthOnly = false;         // an overlay (a gun-view camera) keeps the colour below
    int cullingMask = -1;                // bit n set: layer n is drawn
    glm::vec4 viewportRect{0, 0, 1, 1};  // x, y, width, height as fractions of the screen
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // The first enabled camera on a live node tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on live nodes, lowest depth first (creation order among equals).
    static std::vector<Camera*> all_cameras_in_draw_order();

    Ray screen_point_to_ray(glm::vec2 pixels) const;
    Ray viewport_point_to_ray(glm::vec2 viewport) const;
    glm::vec3 screen_to_world_point(glm::vec3 pixels_and_depth) const;
    glm::vec3 viewport_to_world_point(glm::vec3 viewport_and_depth) const;
    glm::vec3 world_to_screen_point(glm::vec3 world) const;
    glm::vec3 world_to_viewport_point(glm::vec3 world) const;

    // The viewport in pixels: x, y, width, height.
    glm::vec4 pixel_rect() const;
    float aspect() const;
    bool renders_layer(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u);
    }

    // For the renderer: world to camera space (the camera's own left-handed axes) and camera
    // space to clip space (OpenGL's -1..1 depth range).
    glm::mat4 view_matrix() const;
    glm::mat4 projection_matrix() const;

  private:
    glm::vec3 viewport_to_camera_space(glm::vec3 viewport_and_depth) const;
    glm::vec2 screen_to_viewport(glm::vec2 pixels) const;
};

}  // namespace engine
