// The loading screen: percentage, the held "99 %", the dots, tips and the scene switch.
#include "game/level/loading_text.h"

#include <gmock/gmock.h>

#include <climits>

#include "engine/core/scene_manager.h"
#include "engine/ui/graphics.h"
#include "tests/game/level/level_fixture.h"

namespace test {

// Runs the loading screen by sending its node the messages the game uses, then steps frames and
// records what its texts and bar show. A good load ends with another active scene, a bad one
// restores the panel that was open before, and a reload brings back the same scene with new
// objects. The percentage rule is also checked alone, without a scene. The screen must be active
// before the message is sent.
TEST_F(LevelTest, LoadingShowsPercentHoldsAt99ThenSwitches) {
    start_level(1);
    auto* loading = node("Loading");
    loading->set_active(true);
    EXPECT_FALSE(active("Hud"));
    world.send(loading, "start_loading", std::string("main_menu"));

    // Repeated texts are folded into one entry, so this holds the order of the steps, while held
    // counts the frames spent on "99 %".
    std::vector<std::string> shown;
    int held = 0;
    std::vector<float> fills;
    // The limit of 120 frames turns a load that never ends into a failed check instead of a hang.
    for (int i = 0; i < 120 && world.scenes().active_scene() == "level"; ++i) {
        frames(1);
        // The switch can happen inside the frame just run, and the loading nodes read below belong
        // to the old scene.
        if (world.scenes().active_scene() != "level") break;
        const std::string t = text("Loading/Percent");
        if (t == "99 %") ++held;
        if (shown.empty() || shown.back() != t) shown.push_back(t);
        fills.push_back(node("Loading/Bar")->get_script<engine::Image>()->fillAmount);
    }
    EXPECT_EQ(world.scenes().active_scene(), "main_menu");
    // 30 frames are half a second at 60 frames a second.
    EXPECT_EQ(held, 30);
    // main_menu is small: three loading steps of 0.3 each.
    EXPECT_THAT(shown, ::testing::ElementsAre("0%", "33%", "66%", "99 %", "100 %"));
    EXPECT_FLOAT_EQ(fills.back(), 1);
}

TEST(LoadingPercentTest, WholePercentOfTheHeldProgress) {
    struct Case {
        float progress;
        int percent;
    };
    const Case cases[] = {
        {0, 0},     {0.45f, 50}, {0.44999996f, 50},  // half done, as floats give it
        {0.3f, 33}, {0.6f, 66},  {0.4499f, 49},     {0.9f, 100}, {-1, 0}, {2, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::loading_percent(c.progress), c.percent) << c.progress;
}

TEST_F(LevelTest, AMissingSceneGivesBackTheScreenItCameFrom) {
    // "boot" is in the build list without a file; "nowhere" is not in the list at all.
    for (const std::string scene : {"boot", "nowhere"}) {
        SCOPED_TRACE(scene);
        start_level(1);
        engine::clear_log();
        // Pausing first makes the pause panel the screen to return to, which tells a true restore
        // from simply showing the play screen.
        gui()->paused_btn_pressed();
        auto* loading = node("Loading");
        loading->set_active(true);
        EXPECT_FALSE(active("Hud"));
        world.send(loading, "start_loading", scene);
        frames(3);
        EXPECT_FALSE(active("Loading"));
        EXPECT_TRUE(active("Pause"));
        EXPECT_EQ(world.scenes().active_scene(), "level");
        // An ASSERT, because the next line takes the last log line and needs one to exist.
        ASSERT_EQ(errors(), 1u);
        EXPECT_THAT(engine::log_lines().back().text, ::testing::HasSubstr("'" + scene + "'"));
        // The pause panel still works.
        gui()->resume_pressed();
        EXPECT_TRUE(active("Hud"));
        EXPECT_FALSE(active("Pause"));
        // Resuming must also set time running again, not just swap the panels.
        EXPECT_EQ(time_scale(), 1);
    }
}

TEST_F(LevelTest, LoadingDotsAndTheFirstTip) {
    load_level(1);
    auto* loading = node("Loading");
    loading->set_active(true);
    frames(1);
    EXPECT_TRUE(active("Loading/Tip1"));  // the first loading screen of the run
    EXPECT_FALSE(active("Loading/Tip2"));
    EXPECT_TRUE(game::loading_text::started);
    std::vector<std::string> dots;
    // 24 frames cover one pass through the dots; a longer run could start the cycle again and add
    // entries to the list.
    for (int i = 0; i < 24; ++i) {
        frames(1);
        const std::string d = text("Loading/Dots");
        if (dots.empty() || dots.back() != d) dots.push_back(d);
    }
    EXPECT_THAT(dots, ::testing::ElementsAre("", ".", "..", "..."));
    // A phase set from outside still shows one of the three.
    for (const int phase : {-5, INT_MAX}) {
        // INT_MAX has no next value and a negative phase has a negative remainder, so both test
        // how the phase is brought back into range.
        loading->get_script<game::loading_text>()->changer = phase;
        frames(8);
        EXPECT_THAT(text("Loading/Dots"), ::testing::AnyOf("...", ".", "..")) << phase;
    }
}

TEST_F(LevelTest, ReloadLoadsTheActiveSceneAgain) {
    load_level(1);
    // The scene keeps its name over a reload, so the name proves nothing. A new serial on the
    // controller shows that the objects were really built again.
    const uint64_t old_gui = gui()->serial();
    auto* loading = node("Loading");
    loading->set_active(true);
    world.send(loading, "start_loading_loaded");
    // Asks for gui() on every pass, since the old controller goes away with its scene.
    for (int i = 0; i < 120 && gui()->serial() == old_gui; ++i) frames(1);
    EXPECT_NE(gui()->serial(), old_gui);
    EXPECT_EQ(world.scenes().active_scene(), "level");
}

}  // namespace test
