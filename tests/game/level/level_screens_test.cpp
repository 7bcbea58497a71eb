// The real level scene's screens as a player meets them: its texts in the chosen language,
// the hint banner and the launcher controls only during play, key hints only where there is
// a keyboard, and a clock that stops when the level ends.
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "engine/device/device.h"
#include "engine/prefs/pref_store.h"
#include "engine/text/arabic_shaper.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/level/game_starter.h"
#include "game/progress/game_data.h"
#include "tests/engine/core/world_fixture.h"

namespace test {
namespace {

// Drives the real scene through its own scripts and reads the result back from scene nodes found
// by path or name. Each test calls load_level, which sets the device, preference and level globals
// before the scene loads, then start, which leaves the briefing. From there it pauses, resumes or
// ends the level and runs a few frames before looking again. The helpers look nodes up afresh on
// each call, so they stay valid after another load.
const std::string kHud = "Canvas/HUD";
const std::string kPauseHelp = "Canvas/Pause panel/Panel/Desktop controls";

class LevelScreensTest : public WorldTest {
  protected:
    void SetUp() override {
        // The base set-up comes first because the next line already uses the world. The game data
        // instance is static, so it is cleared here and again in TearDown to keep one test's data
        // out of the next.
        WorldTest::SetUp();
        world.scenes().load_build_list();
        game::game_data::set_Instance(nullptr);
    }
    void TearDown() override { game::game_data::set_Instance(nullptr); }
    // The scene is "1" whatever level is asked for; the static level_no selects the level. The
    // ASSERT returns from this helper alone, so after a failed load the test body still runs on.
    void load_level(int level, int language = 1, bool keyboard = true) {
        engine::device().keyboard = keyboard;
        engine::prefs().set_int("language_selected", language);
        game::GameManager::level_no = level;
        ASSERT_TRUE(world.scenes().load_now("1"));
        frames(2);
    }
    void start() {
        // Needs a successful load_level first, as the script found is used without a check.
        world.find_script<game::game_starter>()->start_the_game();
        frames(2);
    }
    game::InGameGUI* gui() const { return world.find_script<game::InGameGUI>(); }
    // A missing node also gives false, so a mistyped path would satisfy EXPECT_FALSE. Pair such a
    // check with an EXPECT_TRUE on the same path in another state, as the tests below do.
    bool live(const std::string& path) const {
        engine::SceneNode* n = world.find_path(path);
        return n && n->active_in_hierarchy();
    }
    std::string text(const std::string& path) const {
        engine::SceneNode* n = world.find_path(path);
        engine::Text* t = n ? n->get_script<engine::Text>() : nullptr;
        // The path goes into the fallback so that a failed comparison tells which node was
        // missing.
        return t ? t->text : "<no text at " + path + ">";
    }
    // The launcher controls' canvas draws and takes touches.
    bool launcher_shown() const {
        engine::SceneNode* ui = world.find_name("Launcher controls");
        // An active node is not enough: the canvas component can be disabled by itself, which also
        // counts as hidden.
        return ui && ui->active_in_hierarchy() && ui->get_script<engine::Canvas>()->enabled();
    }
    bool launcher_key_shown() const {
        engine::SceneNode* fire = world.find_name("fire_btn");
        if (!fire) return false;
        // Looks at direct children only. Because the whole hierarchy must be active, a key inside
        // hidden launcher controls counts as not shown.
        for (engine::SceneNode* child : fire->children())
            if (child->name() == "Key") return child->active_in_hierarchy();
        return false;
    }
};

TEST_F(LevelScreensTest, AnArabicPlayerReadsTheHudAndPauseTextsInArabic) {
    load_level(1, 5);
    start();
    // The labels hold shaped text, so the expected string goes through the same shaper; the plain
    // literal would not compare equal.
    auto ar = [](const char* text) { return engine::shape_arabic(text, false, true); };
    EXPECT_EQ(text(kHud + "/Air strike/Label"), ar("ضربة جوية"));
    EXPECT_EQ(text(kHud + "/Medic kit/Label"), ar("حقيبة إسعاف"));
    ASSERT_TRUE(live(kHud + "/Bonus hint"));
    EXPECT_EQ(text(kHud + "/Bonus hint/Text"),
              ar("أصب 9 أو أكثر لوقت إضافي، و10 أو أكثر لرصاص إضافي!"));
    gui()->paused_btn_pressed();
    frames(1);
    ASSERT_TRUE(live(kPauseHelp));
    EXPECT_EQ(text(kPauseHelp),
              ar("Esc: إيقاف مؤقت ومتابعة    المسافة: إطلاق\nZ أو زر الفأرة الأيمن: المنظار\n"
                 "عجلة الفأرة: تكبير    السحب: تصويب"));
}

TEST_F(LevelScreensTest, HintAndLauncherControlsShowOnlyWhilePlaying) {
    load_level(6);
    // Checked before start(), while the level is loaded but not yet being played.
    EXPECT_FALSE(launcher_shown()) << "behind the briefing";
    EXPECT_FALSE(live(kHud + "/Bonus hint"));
    start();
    EXPECT_TRUE(launcher_shown());
    EXPECT_TRUE(live(kHud + "/Bonus hint"));
    // 90 frames are 1.5 s at 60 frames a second.
    frames(90);  // the rocket launcher's seeker marks a soldier in view
    gui()->paused_btn_pressed();
    frames(1);
    EXPECT_FALSE(launcher_shown()) << "behind the pause panel";
    EXPECT_FALSE(live(kHud + "/Bonus hint")) << "behind the pause panel";
    // A marker may be absent or inactive, and both pass. A plain EXPECT_FALSE on the active state
    // would need the node to exist.
    for (const char* marker : {"Lock-on marker", "Locked marker"}) {
        const engine::SceneNode* m = world.find_name(marker);
        EXPECT_FALSE(m && m->active_in_hierarchy()) << marker << " over the pause panel";
    }
    gui()->resume_pressed();
    frames(1);
    EXPECT_TRUE(launcher_shown());
}

TEST_F(LevelScreensTest, KeyHintsShowOnlyWhereThereIsAKeyboard) {
    for (bool keyboard : {true, false}) {
        SCOPED_TRACE(keyboard ? "keyboard" : "touch only");
        // Loads the scene again on each pass, with the keyboard flag set before the load.
        load_level(6, 1, keyboard);
        start();
        // Read during play, since the key lies under controls that are hidden at other times.
        EXPECT_EQ(launcher_key_shown(), keyboard);
        gui()->paused_btn_pressed();
        frames(1);
        // Shows that the panel itself is open, so that a false on the next line means hidden hints
        // and not a closed panel.
        EXPECT_TRUE(live("Canvas/Pause panel"));
        EXPECT_EQ(live(kPauseHelp), keyboard);
        gui()->resume_pressed();
        frames(1);
    }
}

TEST_F(LevelScreensTest, TheClockStopsWhenTheLevelEnds) {
    load_level(1);
    start();
    frames(120);
    game::GameManager* end = world.find_script<game::GameManager>();
    // A false status makes this end a loss, which is why the failed panel is awaited below.
    end->is_game_status = false;
    end->call_game_end();
    frames(1);
    // Sampled one frame after the end. The 500 frames that follow are over 8 s, so a clock still
    // running would show clearly.
    const float left = gui()->time_remain;
    const std::string shown = text(kHud + "/Time/Time value");
    frames(200);  // the end notice comes 1.5 s later and opens the failed panel
    ASSERT_TRUE(live("Canvas/Level failed panel"));
    frames(300);
    // Exact float equality is meant: nothing may write the value any more.
    EXPECT_EQ(gui()->time_remain, left);
    EXPECT_EQ(text(kHud + "/Time/Time value"), shown);
}

}  // namespace
}  // namespace test
