// The wind: one draw per windy level, shown as a signed angle and a strength.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"
#include "game/core/names.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/level/array_start_pos.h"
#include "game/rifle/Gun.h"
#include "game/rifle/WindManager.h"
#include "tests/game/rifle/rifle_fixture.h"

namespace test {
namespace {

using game::WindManager;

class WindTest : public RifleTest {
  protected:
    // Leaves the wind range as the component has it. Tests that need known strengths set the
    // limits to 50 themselves.
    WindManager* wind_manager() {
        auto* n = world.create_node("Wind");
        n->set_tag(game::tags::WindManager);
        return n->add_script<WindManager>();
    }
};

TEST_F(WindTest, AngleAndStrengthOfAWindPair) {
    struct Case {
        float x, y, angle, strength;
    };
    WindManager* wind = wind_manager();
    wind->min_wind_x = wind->min_wind_y = -50;
    wind->max_wind_x = wind->max_wind_y = 50;
    // The angle is measured from straight up, positive anticlockwise: wind to the right (50, 0)
    // gives -90 and down (0, -50) gives 180. Strength is the larger component over its limit, not
    // the length: (-25, 25) gives 25 / 50 = 0.5, where the length would give about 0.71. No wind
    // gives 0 for both.
    for (const Case& c : {Case{50, 0, -90, 1}, Case{-25, 25, 45, 0.5f}, Case{0, 0, 0, 0},
                          Case{0, -50, 180, 1}, Case{10, 10, -45, 0.2f}, Case{-50, -50, 135, 1}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_NEAR(WindManager::display_angle(c.x, c.y), c.angle, 1e-4);
        wind->WindUpdate(c.x, c.y);
        EXPECT_NEAR(wind->windIntensity, c.strength, 1e-6);
    }
}

TEST_F(WindTest, TheDisplayTurnsItsArrowWithTheWindAndShowsItsStrength) {
    game::InGameGUI* gui = level_controller();
    auto* canvas = world.create_node("Canvas");
    canvas->add_script<engine::Canvas>();
    auto* panel = world.create_node("Wind", canvas);
    panel->add_script<engine::Rect>();
    // Starts hidden, so the check in the loop proves that WindUpdate is what shows it.
    panel->set_active(false);
    auto* arrow = world.create_node("Arrow", panel);
    arrow->add_script<engine::Rect>();
    // This text is also the mark by which the arrow is found among the drawn items.
    arrow->add_script<engine::Text>()->text = "^";
    auto* bar = world.create_node("Bar", panel)->add_script<engine::Image>();
    auto* figure = world.create_node("Figure", panel)->add_script<engine::Text>();
    gui->wind_panel = panel;
    gui->wind_arrow = arrow;
    gui->wind_strength_bar = bar;
    gui->wind_strength_text = figure;
    WindManager* wind = wind_manager();
    wind->level_controller = gui;
    wind->min_wind_x = wind->min_wind_y = -50;
    wind->max_wind_x = wind->max_wind_y = 50;

    struct Case {
        float x, y, turn, fill;
        const char* figure;
    };
    for (const Case& c : {Case{50, 0, -90, 1, "100%"}, Case{-25, 25, 45, 0.5f, "50%"},
                          Case{0, -50, 180, 1, "100%"}, Case{0, 0, 0, 0, "0%"}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        wind->WindUpdate(c.x, c.y);
        EXPECT_TRUE(panel->active_in_hierarchy());
        // What is drawn: the arrow's widget, turned by the wind's angle.
        std::vector<engine::ui::DrawItem> items;
        // Collected anew for each case, after the update, so the check covers the rotation that
        // reaches the screen and not just a stored field.
        engine::collect_ui(items, {1280, 720});
        auto drawn = std::find_if(items.begin(), items.end(),
                                  [](const engine::ui::DrawItem& d) { return d.text == "^"; });
        ASSERT_NE(drawn, items.end());
        // Compares the angles modulo a full turn, so a drawn -180 matches an expected 180.
        EXPECT_NEAR(std::remainder(drawn->rotation - c.turn, 360.0f), 0, 1e-3);
        EXPECT_FLOAT_EQ(bar->fillAmount, c.fill);
        EXPECT_EQ(figure->text, c.figure);
    }
}

// A recorder takes the rifle's place and notes each request for wind. Ten frames with a single
// "UpdateWind" show that the request is not repeated.
TEST_F(WindTest, OnlyAWindyEnvironmentAsksTheRifleOnce) {
    for (bool windy : {false, true}) {
        SCOPED_TRACE(windy);
        auto* env = environment(windy);
        auto* gun = world.create_node("Rifle");
        gun->set_tag(game::tags::gun);
        gun->add_script<RifleRecorder>();
        WindManager* wind = wind_manager();
        steps(10);
        EXPECT_EQ(wind->isWind, windy);
        EXPECT_EQ(heard(),
                  windy ? std::vector<std::string>{"UpdateWind"} : std::vector<std::string>{});
        // The limit of 50 is in place in the windy case, and a calm environment leaves it at 0.
        EXPECT_FLOAT_EQ(wind->max_wind_x, windy ? 50 : 0);
        // Both passes use the same tags, so the first pass's nodes must be gone before the second
        // looks its own up.
        for (auto* n : {&env->node(), gun, &wind->node()}) world.destroy(n);
        steps(1);
    }
}

TEST_F(WindTest, FirstThreeLevelsAreCalm) {
    environment(true);
    level_controller();
    WindManager* wind = wind_manager();
    auto* rifle = world.create_node("Rifle");
    rifle->set_tag(game::tags::gun);
    auto* gun = rifle->add_script<game::Gun>();
    // Gives the scripts their first frames before the level is changed and the rifle is asked
    // directly.
    steps(3);
    struct Case {
        int level;
        bool calm;
    };
    // Level 0 has wind, so the calm range is 1 to 3 and not simply everything below 4.
    for (const Case& c : {Case{1, true}, Case{3, true}, Case{4, false}, Case{0, false}}) {
        SCOPED_TRACE(c.level);
        game::GameManager::level_no = c.level;
        gun->UpdateWind();
        // The windy cases need a draw other than zero. The fixture's fixed seed keeps that result
        // the same on each run.
        EXPECT_EQ(wind->windIntensity == 0, c.calm);
        EXPECT_LE(wind->windIntensity, 1);
    }
}

}  // namespace
}  // namespace test
