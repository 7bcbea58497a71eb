#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace test {
namespace {

using engine::render::CameraView;

constexpr int kW = 1280, kH = 720;

CameraView camera_yawed(float degrees) {
    CameraView c;
    c.rotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    return c;
}

// Left-handed, y up, z forward: where world points land on screen.
TEST(RenderCamera, WorldPointsLandOnTheExpectedSideOfTheScreen) {
    struct Case {
        const char* name;
        float yaw;
        glm::vec3 point;
        // -1, 0 or +1: left/centre/right, then top/middle/bottom (pixel rows grow downwards).
        int column, row;
    } cases[] = {
        {"ahead", 0, {0, 0, 10}, 0, 0},
        {"right is +x", 0, {3, 0, 10}, 1, 0},
        {"up is +y", 0, {0, 3, 10}, 0, -1},
        {"yaw +90 looks along +x", 90, {10, 0, 0}, 0, 0},
        {"yaw +90 has -z on its right", 90, {10, 0, -3}, 1, 0},
        {"yaw -90 looks along -x", -90, {-10, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec3 s;
        ASSERT_TRUE(engine::render::world_to_screen(camera_yawed(c.yaw), kW, kH, c.point, s));
        auto side = [](float v, float mid) { return v < mid - 1 ? -1 : v > mid + 1 ? 1 : 0; };
        EXPECT_EQ(side(s.x, kW / 2.0f), c.column);
        EXPECT_EQ(side(s.y, kH / 2.0f), c.row);
        EXPECT_NEAR(s.z, 10, 1e-3f);
    }
    glm::vec3 s;
    EXPECT_FALSE(engine::render::world_to_screen(CameraView{}, kW, kH, {0, 0, -5}, s));
}

// A ray through the pixel a point projects to passes through that point, also for a rotated
// camera drawing into part of the frame.
TEST(RenderCamera, ScreenRayInvertsWorldToScreen) {
    CameraView cam;
    cam.position = {2, 1.5f, -4};
    cam.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)) *
                   glm::angleAxis(glm::radians(-10.0f), glm::vec3(1, 0, 0));
    cam.fov_deg = 35;
    cam.viewport = {0.25f, 0.1f, 0.5f, 0.6f};
    for (glm::vec3 point : {glm::vec3(4, 2, 10), glm::vec3(-1, 0, 30), glm::vec3(9, 5, 20)}) {
        glm::vec3 s;
        ASSERT_TRUE(engine::render::world_to_screen(cam, kW, kH, point, s));
        auto ray = engine::render::screen_ray(cam, kW, kH, glm::vec2(s));
        glm::vec3 to_point = point - ray.origin;
        float along = glm::dot(to_point, ray.direction);
        EXPECT_NEAR(glm::length(to_point - along * ray.direction), 0, 1e-3f * along);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    }
    // The centre of the viewport looks straight ahead.
    auto centre = engine::render::screen_ray(cam, kW, kH, {kW * 0.5f, kH * (1 - 0.1f - 0.3f)});
    glm::vec3 forward = cam.rotation * glm::vec3(0, 0, 1);
    EXPECT_GT(glm::dot(centre.direction, forward), 0.99999f);
}

}  // namespace
}  // namespace test
