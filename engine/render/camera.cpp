/*
 * Turns a camera's position, rotation, lens and viewport into matrices, and maps between frame
 * pixels and world points. Both mappings go through view_projection, which takes the aspect from
 * the viewport rather than the whole frame, so one undoes the other. No state is kept; each call
 * rebuilds its matrices from the camera passed in.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

glm::mat4 view_matrix(const CameraView& camera) {
    // Normalizing keeps a rotation that is not unit length from adding scale to the matrix.
    glm::mat4 world_from_camera = glm::translate(glm::mat4(1), camera.position) *
                                  glm::mat4_cast(glm::normalize(camera.rotation));
    // The flip comes after the inverse, so it acts in camera space: a point 5 ahead ends at eye z
    // = -5, which the projection turns into clip w = 5.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(world_from_camera);
}

glm::mat4 projection_matrix(const CameraView& camera, float aspect) {
    float fov = glm::radians(std::clamp(camera.fov_deg, 0.01f, 179.0f));
    float near_plane = std::max(camera.near_plane, 1e-4f);
    // Keeps far beyond near, since equal planes would divide by zero in the projection.
    float far_plane = std::max(camera.far_plane, near_plane * 1.001f);
    return glm::perspective(fov, std::max(aspect, 1e-4f), near_plane, far_plane);
}

float viewport_aspect(const CameraView& camera, int frame_width, int frame_height) {
    float w = camera.viewport.z * static_cast<float>(frame_width);
    float h = camera.viewport.w * static_cast<float>(frame_height);
    return h > 0 ? w / h : 1.0f;
}

namespace {

glm::mat4 view_projection(const CameraView& camera, int frame_width, int frame_height) {
    return projection_matrix(camera, viewport_aspect(camera, frame_width, frame_height)) *
           view_matrix(camera);
}

}  // namespace

Ray screen_ray(const CameraView& camera, int frame_width, int frame_height, glm::vec2 pixel) {
    float fw = static_cast<float>(frame_width), fh = static_cast<float>(frame_height);
    float vx = camera.viewport.x * fw, vy = camera.viewport.y * fh;
    // At least one pixel, so an empty viewport does not divide by zero below.
    float vw = std::max(camera.viewport.z * fw, 1.0f), vh = std::max(camera.viewport.w * fh, 1.0f);
    // Pixel rows count down from the top; the viewport and NDC count up from the bottom.
    float ndc_x = (pixel.x - vx) / vw * 2 - 1;
    float ndc_y = ((fh - pixel.y) - vy) / vh * 2 - 1;
    glm::mat4 inverse = glm::inverse(view_projection(camera, frame_width, frame_height));
    glm::vec4 near_point = inverse * glm::vec4(ndc_x, ndc_y, -1, 1);
    glm::vec4 far_point = inverse * glm::vec4(ndc_x, ndc_y, 1, 1);
    glm::vec3 a = glm::vec3(near_point) / near_point.w;
    glm::vec3 b = glm::vec3(far_point) / far_point.w;
    return Ray{a, glm::normalize(b - a)};
}

// On false, screen is left untouched. Points outside the viewport still give true.
bool world_to_screen(const CameraView& camera, int frame_width, int frame_height,
                     const glm::vec3& world, glm::vec3& screen) {
    glm::vec4 clip = view_projection(camera, frame_width, frame_height) * glm::vec4(world, 1);
    // For a perspective projection clip w is the distance along the view axis.
    if (clip.w <= 1e-6f) return false;
    float fw = static_cast<float>(frame_width), fh = static_cast<float>(frame_height);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    float vx = camera.viewport.x * fw, vy = camera.viewport.y * fh;
    float vw = camera.viewport.z * fw, vh = camera.viewport.w * fh;
    // In a full viewport 600 high, NDC y 0.5 is 450 from the bottom, so row 150.
    float from_bottom = vy + (ndc.y + 1) * 0.5f * vh;
    screen = glm::vec3(vx + (ndc.x + 1) * 0.5f * vw, fh - from_bottom, clip.w);
    return true;
}

}  // namespace engine::render
