// Touch look and the sensitivity setting.
#include <gmock/gmock.h>

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "game/core/names.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/level/array_start_pos.h"
#include "game/progress/game_data.h"
#include "game/rifle/MouseLook.h"
#include "game/rifle/sensitivity_value.h"
#include "tests/game/rifle/rifle_fixture.h"

namespace test {
namespace {

using game::MouseLook;

// Tests steer the rig through MouseLook's public fields and pushed touches, stepping the world
// between them. They mostly read rotationXtemp, the yaw the look aims for. Level, stability and
// gui mode are shared state that is set before the rig takes the steps they affect.
class AimTest : public RifleTest {
  protected:
    void SetUp() override {
        RifleTest::SetUp();
        gui = level_controller();
        camera = main_camera(60);
    }
    // The rig's touch look after its first frame.
    MouseLook* look() {
        auto* rig = world.create_node("Player");
        rig->set_tag(game::tags::Player);
        auto* ml = rig->add_script<MouseLook>();
        steps(1);
        return ml;
    }
    // Touch control inside wide limits, as after the opening swing.
    MouseLook* touch_look() {
        MouseLook* ml = look();
        // Marks the opening swing as done, so touches count at once. Both the limits in force and
        // the stored level limits are widened, which keeps clamping out of the measured turns.
        ml->is_flag_ignore_limit = true;
        ml->minimumX = ml->x_min_limit = -360;
        ml->maximumX = ml->x_max_limit = 360;
        return ml;
    }
    // Lands a finger, drags it by `delta` in one frame and lifts it; the target yaw's change.
    float drag(MouseLook* ml, glm::vec2 from, glm::vec2 delta) {
        // Landing, moving and lifting take a step each, so the look sees them as separate phases.
        // Returning the difference lets one rig serve several drags while its yaw adds up.
        const float before = ml->rotationXtemp;
        engine::input().push_touch(0, engine::TouchPhase::Began, from);
        steps(1);
        engine::input().push_touch(0, engine::TouchPhase::Moved, from + delta);
        steps(1);
        engine::input().push_touch(0, engine::TouchPhase::Ended, from + delta);
        steps(1);
        return ml->rotationXtemp - before;
    }

    game::InGameGUI* gui = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(AimTest, FingerTravelTurnsByFieldOfViewAndSensitivity) {
    game::GameManager::level_no = 1;  // no drift
    // Set to true beforehand so that the check after the rig's first frame shows the look clearing
    // it.
    game::InGameGUI::is_player_shoot = true;
    MouseLook* ml = touch_look();
    EXPECT_FALSE(game::InGameGUI::is_player_shoot);
    struct Case {
        float fov, pixels, sensitivity, degrees;
    };
    // Degrees are pixels x field of view / 600 x sensitivity: 120 x 60 / 600 x 1 = 12, and 30 x 20
    // / 600 x 2 = 2. A narrower view therefore turns less for the same travel.
    for (const Case& c :
         {Case{5, 120, 1, 1}, Case{60, 120, 1, 12}, Case{60, -120, 0.5f, -6}, Case{20, 30, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << "fov " << c.fov << " sensitivity " << c.sensitivity);
        camera->fieldOfView = c.fov;
        MouseLook::sensitivity = c.sensitivity;
        EXPECT_NEAR(drag(ml, {640, 360}, {c.pixels, 0}), c.degrees, 1e-4);
        EXPECT_FLOAT_EQ(ml->sensitivityX, c.fov / 600);
    }
}

TEST_F(AimTest, DragOnTheZoomSliderTurnsNothing) {
    game::GameManager::level_no = 1;
    MouseLook* ml = touch_look();
    auto* slider = world.create_node("Zoom Slider");
    auto* area = slider->add_script<engine::Rect>();
    // The area covers x 440 to 840 and y 310 to 410, so a drag from (640, 360) to (760, 360) stays
    // inside it and one at y 100 stays outside.
    area->sizeDelta = {400, 100};  // centred on the 1280 x 720 screen
    ml->slider_obj = slider;
    ml->slider_tex = area;

    EXPECT_FLOAT_EQ(drag(ml, {640, 360}, {120, 0}), 0);
    EXPECT_NEAR(drag(ml, {640, 100}, {120, 0}), 12, 1e-4);  // below the slider
    // A hidden slider no longer claims touches, so the drag that gave 0 now gives the full 12
    // degrees.
    slider->set_active(false);
    EXPECT_NEAR(drag(ml, {640, 360}, {120, 0}), 12, 1e-4);
}

TEST_F(AimTest, DriftFollowsLevelAndStability) {
    struct Case {
        int level, stability;
        float noise_x, noise_y;
    };
    // Level 1 has no drift. At level 5 it shrinks evenly with stability: the full 0.35 and 0.2 at
    // 1, half of that at 3 and none at 5.
    for (const Case& c :
         {Case{1, 1, 0, 0}, Case{5, 1, 0.35f, 0.2f}, Case{5, 3, 0.175f, 0.1f}, Case{5, 5, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " stability " << c.stability);
        game::GameManager::level_no = c.level;
        // Level and stability are set before the rig is made, since its noise values are checked
        // right after the first frame.
        game::game_data::Instance()->ist_damage = c.stability;
        MouseLook* ml = touch_look();
        EXPECT_NEAR(ml->noiseX, c.noise_x, 1e-6);
        EXPECT_NEAR(ml->noiseY, c.noise_y, 1e-6);
        const float yaw = ml->rotationXtemp, pitch = ml->rotationYtemp;
        steps(100);
        // Drift is random, so the test asks only whether either axis moved in 100 steps without a
        // touch.
        const bool wandered = ml->rotationXtemp != yaw || ml->rotationYtemp != pitch;
        EXPECT_EQ(wandered, c.noise_x > 0);
        world.destroy(&ml->node());
        steps(1);
    }
}

TEST_F(AimTest, OpeningSwingReachesStartYawThenLimitsApply) {
    game::GameManager::level_no = 1;
    environment()->rot_x_limits = {30, -30, 50};  // largest, smallest, start (outside)
    gui->Mode = -1;
    MouseLook* ml = look();
    EXPECT_FLOAT_EQ(ml->start_x_rot_value, 50);
    EXPECT_FLOAT_EQ(ml->x_min_limit, -30);
    EXPECT_FLOAT_EQ(ml->x_max_limit, 30);
    // The level's limits are only stored at this point. The wide range stays in force during the
    // swing, because the start yaw of 50 lies outside -30 to 30.
    EXPECT_FLOAT_EQ(ml->minimumX, -360);

    steps(20);  // briefing: nothing moves
    EXPECT_FLOAT_EQ(ml->rotationXtemp, 0);

    gui->Mode = 0;
    // Eight steps give 48. A ninth full step would pass 50, so that step ends the swing, sets the
    // flag and puts the stored limits in force.
    steps(8);  // 6 degrees a step
    EXPECT_FLOAT_EQ(ml->rotationXtemp, 48);
    EXPECT_FALSE(ml->is_flag_ignore_limit);
    steps(1);
    EXPECT_TRUE(ml->is_flag_ignore_limit);
    EXPECT_FLOAT_EQ(ml->minimumX, -30);
    EXPECT_FLOAT_EQ(ml->maximumX, 30);
    EXPECT_FLOAT_EQ(ml->minimumY, -60);
    EXPECT_FLOAT_EQ(ml->maximumY, 60);
    steps(1);  // the first touch-control step snaps the target to the nearest limit
    EXPECT_FLOAT_EQ(ml->rotationXtemp, 30);
}

TEST_F(AimTest, SensitivitySettingStoresTwiceTheSlider) {
    auto* node = world.create_node("Settings");
    auto* slider = node->add_script<engine::Slider>();
    auto* setting = node->add_script<game::sensitivity_value>();
    setting->sen_slider = slider;
    // The default sensitivity of 1 is written to the store and shown at half its value, 0.5, on
    // the slider.
    setting->load_sensitivity();  // first start: nothing stored yet
    EXPECT_FLOAT_EQ(store.get_float("sen_value"), 1);
    EXPECT_FLOAT_EQ(slider->value, 0.5f);
    EXPECT_FLOAT_EQ(MouseLook::sensitivity, 1);

    struct Case {
        float moved_to, stored, shown;
    };
    // The stored value is twice the slider but at least 0.1. A slider at 0 therefore stores 0.1
    // and is moved back to 0.05, while 0.75 stores 1.5 and stays where it is.
    for (const Case& c : {Case{0, 0.1f, 0.05f}, Case{0.75f, 1.5f, 0.75f}, Case{1, 2, 1}}) {
        SCOPED_TRACE(c.moved_to);
        slider->value = c.moved_to;
        setting->on_slider_change();
        EXPECT_FLOAT_EQ(store.get_float("sen_value"), c.stored);
        EXPECT_FLOAT_EQ(slider->value, c.shown);
        EXPECT_FLOAT_EQ(MouseLook::sensitivity, c.stored);
    }
}

}  // namespace
}  // namespace test
