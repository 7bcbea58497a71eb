// The real main menu scene as a player meets it: level buttons with room for every star a
// win can earn, and the settings switches in the chosen language whether or not they were
// ever pressed.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "engine/prefs/pref_store.h"
#include "engine/text/arabic_shaper.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "game/level/star_activator.h"
#include "game/progress/game_data.h"
#include "game/progress/main_menu_1.h"
#include "tests/engine/core/world_fixture.h"

namespace test {
namespace {

class MenuSceneTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        game::game_data::set_Instance(nullptr);
        game::main_menu_1::mission_no = 0;
        world.scenes().load_build_list();
        prefs().set_int("UserConsent", 1);
        prefs().set_int("language_selected", 1);
    }
    void TearDown() override { game::game_data::set_Instance(nullptr); }
    engine::PrefStore& prefs() { return engine::prefs(); }
    void load_menu() {
        ASSERT_TRUE(world.scenes().load_now("main_menu"));
        frames(2);
    }
    void press(const std::string& path) {
        engine::SceneNode* n = world.find_path(path);
        ASSERT_TRUE(n && n->active_in_hierarchy()) << path;
        n->get_script<engine::Button>()->press();
        frames(2);
    }
    std::string text(const std::string& path) const {
        engine::SceneNode* n = world.find_path(path);
        return n ? n->get_script<engine::Text>()->text : "<none at " + path + ">";
    }
};

TEST_F(MenuSceneTest, LevelButtonsShowEveryStarAWinCanEarn) {
    // The result panel earns up to four stars a level (score, bonus, high rings, time).
    std::string stars(101, '0');
    stars[1] = '4';
    stars[2] = '3';
    stars[3] = '1';
    prefs().set_string("stars_value1", stars);
    prefs().set_int("levels_unlocked", 5);  // the pager opens on page 1
    load_menu();
    press("Canvas/Main menu/Play");
    press("Canvas/Missions/Mission 1/Open");
    auto lit = [&](int level) {
        const std::string button = "Canvas/Levels/Page 1/Slot " + std::to_string(level) +
                                   "/Level " + std::to_string(level);
        engine::SceneNode* n = world.find_path(button);
        if (!n) return -1;
        int on = 0;
        for (const auto& star : n->get_script<game::star_activator>()->stars)
            on += star.get() && star->active_in_hierarchy();
        return on;
    };
    EXPECT_EQ(lit(1), 4);
    EXPECT_EQ(lit(2), 3);
    EXPECT_EQ(lit(3), 1);
    EXPECT_EQ(lit(4), 0);
    for (const auto* n : world.find_scripts<game::star_activator>()) {
        if (n->node().name().rfind("Level ", 0) == 0) {
            EXPECT_EQ(n->stars.size(), 4u) << n->node().name();
        }
    }
}

TEST_F(MenuSceneTest, SettingsSwitchesReadInTheChosenLanguage) {
    const std::string music = "Canvas/Settings/Panel/Music switch/State";
    const std::string sound = "Canvas/Settings/Panel/Sound switch/State";
    auto ar = [](const char* t) { return engine::shape_arabic(t, false, true); };
    prefs().set_int("language_selected", 5);
    prefs().set_string("Music", "yes");  // pressed once; "Audio" never written
    load_menu();
    press("Canvas/Main menu/Settings");
    EXPECT_EQ(text(music), ar("إيقاف"));
    EXPECT_EQ(text(sound), ar("تشغيل"));
    press("Canvas/Settings/Panel/Sound switch");
    EXPECT_EQ(text(sound), ar("إيقاف"));

    // Back to English through the language panel: the switches follow when shown again.
    press("Canvas/Settings/Back");
    press("Canvas/Main menu/Language");
    press("Canvas/Languages/Language 1");
    press("Canvas/Main menu/Settings");
    EXPECT_EQ(text(music), "OFF");
    EXPECT_EQ(text(sound), "OFF");
}

}  // namespace
}  // namespace test
