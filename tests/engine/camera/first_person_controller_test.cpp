/*
 * Drives the first-person controller frame by frame and measures how far it turns the view camera
 * away from its resting pose. Kicks, roll and noise each add an offset that has to vanish again,
 * so most tests end by checking that the camera is back at rest. Frames last a sixtieth of a
 * second, which turns the frame counts below into times.
 */
#include "engine/camera/first_person_controller.h"

#include <gmock/gmock.h>

#include <cmath>

#include "tests/engine/core/world_fixture.h"

namespace test {
namespace {

// A rig with a view camera child (already turned, to show the controller keeps that turn)
// and a gun-view camera.
class ControllerTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        rig = world.create_node("Player");
        cam = world.create_node("View", rig);
        gun = world.create_node("GunView", rig);
        cam->transform().set_local_euler(rest_euler);
        // The resting rotation is taken before the controller exists, so none of its offsets can
        // be part of it.
        rest = cam->transform().local_rotation();
        fpc = rig->add_script<engine::FirstPersonController>();
        fpc->viewCamera = cam;
        fpc->gunCamera = gun;
        // The camera fields are set after add_script has returned; this first frame runs the start
        // hook with them in place.
        frames(1);
    }
    // Degrees between the camera's current and resting local rotation.
    float off_rest() const {
        // The rotation left after undoing the rest pose. Its vector part has length sin(angle /
        // 2), so a 3 degree turn gives 0.026 and comes back as 3; asin keeps small angles accurate
        // where acos of w would not.
        const glm::quat d = glm::inverse(rest) * cam->transform().local_rotation();
        return glm::degrees(2 * std::asin(std::min(1.0f, glm::length(glm::vec3(d.x, d.y, d.z)))));
    }
    glm::vec3 rest_forward() const {
        return rig->transform().rotation() * rest * glm::vec3(0, 0, 1);
    }

    const glm::vec3 rest_euler{5, 20, 0};
    glm::quat rest{1, 0, 0, 0};
    engine::SceneNode *rig = nullptr, *cam = nullptr, *gun = nullptr;
    engine::FirstPersonController* fpc = nullptr;
};

TEST_F(ControllerTest, KickTurnsTheCameraUpAndSpringsBackWithinItsRecoveryTime) {
    fpc->kick({3, 1});
    frames(1);
    const glm::vec3 f = cam->transform().forward();
    EXPECT_GT(f.y, rest_forward().y);                                      // up
    EXPECT_GT(glm::dot(f - rest_forward(), cam->transform().right()), 0);  // and right
    float last = off_rest();
    EXPECT_GT(last, 2.5f);

    // Seconds to whole frames, rounded up. The frame already run after the kick counts as the
    // first, so the loop starts at 1.
    const int recovery = static_cast<int>(std::ceil(fpc->recovery_time(3) * 60));
    EXPECT_LT(recovery, 60);  // the default recovers a 3 degree kick inside a second
    for (int i = 1; i < recovery; ++i) {
        frames(1);
        ASSERT_LT(off_rest(), last) << "frame " << i;  // smooth, no overshoot
        last = off_rest();
    }
    frames(1);
    // An exact comparison: the offset must end at zero, not merely approach it.
    EXPECT_EQ(fpc->kick_offset(), glm::vec2(0));
    EXPECT_LT(off_rest(), 1e-3f);
}

TEST_F(ControllerTest, OffsetsHoldStillAtTimeScaleZeroAndLeaveWithTheController) {
    fpc->add_kick(10);  // a rifle's kick power
    frames(1);
    const float kicked = off_rest();
    EXPECT_NEAR(fpc->kick_offset().x, 3, 0.5);
    world.time().set_time_scale(0);
    frames(120);
    EXPECT_FLOAT_EQ(off_rest(), kicked);
    // No frame follows, so disabling must itself put the camera back.
    fpc->set_enabled(false);
    EXPECT_LT(off_rest(), 1e-3f);
}

TEST_F(ControllerTest, RollOffsetTiltsTheCameraAndDecays) {
    fpc->cameraRollOffset = {0, 0, 20};
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        peak = std::max(peak, fpc->camera_offset().z);
    }
    EXPECT_GT(peak, 8);
    EXPECT_GT(off_rest(), 1);
    frames(300);
    EXPECT_EQ(fpc->cameraRollOffset, glm::vec3(0));
    EXPECT_LT(off_rest(), 1e-3f);
}

TEST_F(ControllerTest, NoiseSwaysWithinItsAmplitudeAndHoldingBreathStillsIt) {
    fpc->noise = true;
    // The limits start inverted, so the first sample replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        lo = std::min(lo, fpc->camera_offset().y);
        hi = std::max(hi, fpc->camera_offset().y);
    }
    EXPECT_GT(hi - lo, 0.2f);
    EXPECT_LE(std::max(std::fabs(lo), std::fabs(hi)), fpc->noiseAmplitude.x * 1.01f);
    // The noise stays switched on; only the breath multiplier, which has to reach zero, stills it.
    fpc->breathHoldTarget = 0;
    frames(300);
    EXPECT_FLOAT_EQ(fpc->breathMultiplier, 0);
    EXPECT_LT(off_rest(), 1e-3f);
}

TEST_F(ControllerTest, ReportsRigMotionAndSwitchesTheGunCamera) {
    for (int i = 0; i < 10; ++i) {
        // 3/60 of a unit per frame makes 3 units a second, and the turn is one degree per frame.
        rig->transform().translate({3.0f / 60, 0, 0});
        rig->transform().rotate_local({0, 1, 0});
        frames(1);
    }
    EXPECT_NEAR(fpc->velocity.x, 3, 1e-3);
    EXPECT_NEAR(fpc->strafeDirection.x, 3 / fpc->fullStrafeSpeed, 0.05);
    EXPECT_NEAR(fpc->rotationDifference.y, -1, 1e-3);  // lags a turn to the right

    fpc->show_gun_camera(false);
    EXPECT_FALSE(gun->active_self());
    engine::world().send(rig, "show_gun_camera", true);
    EXPECT_TRUE(gun->active_self());
}

}  // namespace
}  // namespace test
