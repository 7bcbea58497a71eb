/*
 * Checks the camera's projection maths, the choice of main camera, the draw order and the layer
 * mask against a 1280 by 720 screen. The fixture sets that size on the input service and builds
 * each camera on a node of its own. Rays are compared with angles worked out from the field of
 * view, and points are sent through viewport, world and screen space and back. These tests step no
 * frames, so they see what the calls do at once.
 */
#include "engine/camera/camera.h"

#include <gmock/gmock.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/world_internal.h"
#include "engine/input/input.h"
#include "tests/engine/core/world_fixture.h"

namespace test {
namespace {

// Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN, hence
// the clamp. Neither vector may have zero length.
float angle_deg(glm::vec3 a, glm::vec3 b) {
    return glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

class CameraTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::input().set_screen_size(screen);
    }

    engine::Camera* camera(const std::string& name, glm::vec3 pos = {}, glm::vec3 euler = {}) {
        auto* n = world.create_node(name);
        n->transform().set_position(pos);
        n->transform().set_euler(euler);
        return n->add_script<engine::Camera>();
    }

    const glm::vec2 screen{1280, 720};
};

TEST_F(CameraTest, RaysThroughCentreAndEdgesMatchTheFieldOfView) {
    for (float fov : {30.0f, 60.0f, 90.0f}) {
        for (glm::vec3 euler : {glm::vec3(0), glm::vec3(-20, 135, 10)}) {
            SCOPED_TRACE(testing::Message()
                         << "fov " << fov << " euler " << euler.x << "," << euler.y);
            auto* cam = camera("cam", {1, 2, 3}, euler);
            cam->fieldOfView = fov;
            const glm::vec3 fwd = cam->transform().forward();

            const engine::Ray centre = cam->screen_point_to_ray(screen * 0.5f);
            EXPECT_LT(angle_deg(centre.direction, fwd), 1e-2f);
            EXPECT_NEAR(glm::length(centre.direction), 1, 1e-5);
            // Rays start on the near plane, not at the camera's position.
            EXPECT_LT(glm::distance(centre.origin, glm::vec3(1, 2, 3) + fwd * cam->nearClipPlane),
                      1e-4f);

            const engine::Ray top = cam->screen_point_to_ray({screen.x / 2, screen.y});
            // fieldOfView is the full vertical angle, so the top edge lies half of it from the
            // centre, and screen y grows upwards.
            EXPECT_NEAR(angle_deg(top.direction, fwd), fov / 2, 1e-2);
            EXPECT_GT(glm::dot(top.direction, cam->transform().up()), 0);

            // Horizontally the half angle widens with the aspect; +x is to the right.
            const engine::Ray right = cam->screen_point_to_ray({screen.x, screen.y / 2});
            // The aspect scales the tangent, not the angle: at 60 degrees, tan 30 times 1280/720
            // is about 1.026, which gives 45.7 degrees rather than 53.3.
            const float half_h =
                glm::degrees(std::atan(std::tan(glm::radians(fov / 2)) * screen.x / screen.y));
            EXPECT_NEAR(angle_deg(right.direction, fwd), half_h, 1e-2);
            EXPECT_GT(glm::dot(right.direction, cam->transform().right()), 0);
            // No frame runs here to remove the node, so the flush does it before the next camera
            // is made.
            world.destroy(&cam->node());
            engine::internals(world).flush_destroyed();
        }
    }
}

TEST_F(CameraTest, ViewportScreenAndWorldPointsRoundTrip) {
    auto* cam = camera("cam", {-4, 1, 7}, {15, -60, 5});
    cam->fieldOfView = 45;
    cam->viewportRect = {0.5f, 0.25f, 0.5f, 0.5f};  // a sub-rectangle tests the pixel offsets
    const glm::vec3 points[] = {{0.5f, 0.5f, 10}, {0, 0, 1}, {1, 1, 250}, {0.2f, 0.9f, 0.3f}};
    for (const glm::vec3& v : points) {
        SCOPED_TRACE(testing::Message() << v.x << "," << v.y << "," << v.z);
        const glm::vec3 w = cam->viewport_to_world_point(v);
        const glm::vec3 back = cam->world_to_viewport_point(w);
        EXPECT_NEAR(back.x, v.x, 1e-4);
        EXPECT_NEAR(back.y, v.y, 1e-4);
        // Float error grows with distance, so the depth and position tolerances scale with the
        // depth.
        EXPECT_NEAR(back.z, v.z, 1e-3 * v.z);
        // Depth is along the camera's forward axis, not along the ray.
        EXPECT_NEAR(glm::dot(w - cam->transform().position(), cam->transform().forward()), v.z,
                    1e-3 * v.z);

        const glm::vec3 px = cam->world_to_screen_point(w);
        // The rectangle starts at pixel (640, 180) and measures 640 by 360, so the viewport point
        // (0.2, 0.9) lands on pixel (768, 504).
        EXPECT_NEAR(px.x, 640 + v.x * 640, 1e-2);
        EXPECT_NEAR(px.y, 180 + v.y * 360, 1e-2);
        EXPECT_LT(glm::distance(cam->screen_to_world_point(px), w), 1e-3f * v.z);
        // The ray through that pixel passes through the point.
        const engine::Ray ray = cam->screen_point_to_ray({px.x, px.y});
        // With a unit direction, the length of the cross product is the point's distance from the
        // ray's line.
        EXPECT_LT(glm::length(glm::cross(w - ray.origin, ray.direction)), 1e-4f * v.z);
    }
    // An unrotated camera looks along +z with +x on the right of the screen.
    auto* plain = camera("plain");
    const glm::vec3 p = plain->world_to_screen_point({1, 1, 10});
    EXPECT_GT(p.x, screen.x / 2);
    EXPECT_GT(p.y, screen.y / 2);
    EXPECT_NEAR(p.z, 10, 1e-4);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledLiveTaggedOne) {
    auto* off = camera("off");
    auto* hidden = camera("hidden");
    auto* chosen = camera("chosen");
    auto* untagged = camera("untagged");
    for (auto* c : {off, hidden, chosen}) c->node().set_tag("MainCamera");
    off->set_enabled(false);
    hidden->node().set_active(false);
    EXPECT_EQ(engine::Camera::main(), chosen);
    // The untagged camera is still enabled and live, yet it does not step in: without a tagged
    // candidate the result is null.
    chosen->node().set_tag("Untagged");
    EXPECT_EQ(engine::Camera::main(), nullptr);
    (void)untagged;
}

TEST_F(CameraTest, DrawOrderFollowsDepthThenCreation) {
    auto* gun = camera("gun");
    gun->depth = 1;
    gun->clearDepthOnly = true;
    auto* view = camera("view");
    auto* sky = camera("sky");
    sky->depth = -1;
    auto* off = camera("off");
    off->set_enabled(false);
    // The cameras were created in nearly the reverse order, so depth decides here, lowest first,
    // and the disabled one is left out.
    EXPECT_THAT(engine::Camera::all_cameras_in_draw_order(),
                ::testing::ElementsAre(sky, view, gun));
    // Each layer is one bit of the mask. Clearing bit 8 hides that layer alone, and layer 31
    // checks the top bit of a 32-bit mask.
    gun->cullingMask = ~(1 << 8);
    EXPECT_TRUE(gun->renders_layer(0));
    EXPECT_FALSE(gun->renders_layer(8));
    EXPECT_TRUE(gun->renders_layer(31));
}

}  // namespace
}  // namespace test
