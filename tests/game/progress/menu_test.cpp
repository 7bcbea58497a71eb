// The main menu: the first-start language prompt, panel switching with the chosen level,
// the music and sound switches with muting, and the buttons that hide behind the gates.
#include <gmock/gmock.h>

#include "engine/audio/audio_source.h"
#include "game/progress/can_enable.h"
#include "tests/game/progress/progress_fixture.h"

namespace test {

// The menu script is looked up on each call rather than kept, so a test that loads the scene
// several times does not hold on to an earlier one. Call it after load().
class MenuTest : public ProgressTest {
  protected:
    game::main_menu_1* menu() const { return world.find_script<game::main_menu_1>(); }
};

// The prompt appears when no language is stored and the country is not the gated one, or the
// country check is bypassed. "Pakistan" alone gives no prompt, with the bypass it does, and a
// stored language suppresses it for "Germany".
TEST_F(MenuTest, FirstStartPromptsForALanguageOutsideTheGatedCountry) {
    struct Case {
        const char* country;
        bool bypass, chosen_before;
        bool prompt;
    };
    for (const Case& c :
         {Case{"", false, false, true}, Case{"Germany", false, false, true},
          Case{"Pakistan", false, false, false}, Case{"Pakistan", true, false, true},
          Case{"Germany", false, true, false}}) {
        // A new store for each case keeps the keys written by one load from deciding the next. It
        // must be installed before load(), because the menu reads its preferences while the scene
        // starts.
        engine::PrefStore fresh;
        engine::set_prefs(&fresh);
        fresh.set_string("which_country", c.country);
        if (c.chosen_before) fresh.set_int("language_selected", 3);
        game::preloadingscene::ignore_country = c.bypass;
        load("main_menu");
        const std::string label = std::string(c.country) + (c.bypass ? " bypassed" : "");
        EXPECT_EQ(active("Languages"), c.prompt) << label;
        EXPECT_EQ(active("Main menu"), !c.prompt) << label;
        if (c.prompt) {
            // Language 1 is stored as soon as the prompt shows, before the player has picked one.
            EXPECT_EQ(fresh.get_int("language_selected"), 1) << label;
        } else {
            // Without a prompt the menu writes no language, so the key exists just where the case
            // itself stored it.
            EXPECT_EQ(fresh.has_key("language_selected"), c.chosen_before) << label;
        }
        EXPECT_EQ(fresh.get_int("levels_unlocked"), 1) << label;
    }
    // The last case's store is gone once the loop ends, so the fixture's own store has to be back
    // in place before anything else reads preferences.
    engine::set_prefs(&store);
}

TEST_F(MenuTest, FromPlayToTheShopWithTheGlobalLevelNumber) {
    store.set_int("language_selected", 1);
    store.set_int("levels_unlocked", 60);
    load("main_menu");
    EXPECT_EQ(menu()->levels_unlocked, 60);  // an existing value is not seeded over
    // Set to a value other than the expected one, so that the reset to 0 by Play can be seen.
    game::game_data::Instance()->gameMode = 1;
    menu()->play_btn_presssed();
    EXPECT_EQ(game::game_data::Instance()->gameMode, 0);
    EXPECT_TRUE(active("Missions"));
    EXPECT_FALSE(active("Main menu"));
    menu()->mission_btn_pressed(1);
    EXPECT_TRUE(active("Levels"));
    EXPECT_FALSE(active("Missions"));
    // Button 7 is a position within the mission. Missions count from 0 and hold 50 levels, so
    // mission 1 gives 1 * 50 + 7 = 57.
    menu()->level_btn_pressed(7);
    EXPECT_EQ(game::GameManager::level_no, 57);
    EXPECT_TRUE(active("Shop"));
    EXPECT_FALSE(active("Levels"));

    // Back out step by step; the mission stays chosen for the next visit.
    node("Shop")->set_active(false);
    // The test restores the level panel by hand, since the shop's own way back is not what is
    // tested here.
    node("Levels")->set_active(true);
    menu()->back_of_level_selection_pressed();
    EXPECT_TRUE(active("Missions"));
    menu()->back_of_mission_pressed();
    EXPECT_TRUE(active("Main menu"));
    EXPECT_EQ(game::main_menu_1::mission_no, 1);
}

TEST_F(MenuTest, NextFromALevelOpensLevelSelection) {
    // Without a stored language the prompt would open in place of the panel this test expects.
    store.set_int("language_selected", 1);
    game::GameManager1::make_weapon_selection = true;
    load("main_menu");
    EXPECT_TRUE(active("Levels"));
    EXPECT_FALSE(active("Main menu"));
    // The static flag outlives the scene, so the menu must clear it on use; otherwise the next
    // visit would open level selection again.
    EXPECT_FALSE(game::GameManager1::make_weapon_selection);
}

// The saved values name the muted state: "yes" means off and "no" means on. A click updates the
// preference, the static flag and the switch at once, while the audio sources follow by the next
// frame.
TEST_F(MenuTest, MusicOffSwapsTheSwitchAndMutesTheMusicByTheNextFrame) {
    store.set_int("language_selected", 1);
    load("main_menu");
    menu()->setting_btn_pressed();
    EXPECT_TRUE(active("Settings"));
    frames(1);
    auto* image = node("Settings/Music")->get_script<engine::Image>();
    // Never written: the scene's picture and label stay.
    EXPECT_EQ(image->picture.name, "white");
    EXPECT_EQ(text("Settings/Music/Label"), "MUSIC");

    auto* music = node("Music source")->get_script<engine::AudioSource>();
    auto* sfx = node("Sound source")->get_script<engine::AudioSource>();
    menu()->music_clicked(node("Settings/Music")->ref());
    EXPECT_EQ(store.get_string("Music"), "yes");
    EXPECT_TRUE(game::GameManager1::isMusicMute);
    EXPECT_EQ(image->picture.name, "switch_off");
    EXPECT_EQ(text("Settings/Music/Label"), "OFF");
    frames(1);
    EXPECT_TRUE(music->mute);
    // Music and sound have separate flags, so muting one must leave the other source audible.
    EXPECT_FALSE(sfx->mute);

    menu()->music_clicked(node("Settings/Music")->ref());
    EXPECT_EQ(store.get_string("Music"), "no");
    EXPECT_EQ(image->picture.name, "switch_on");
    EXPECT_EQ(text("Settings/Music/Label"), "ON");
    // An empty reference gives the menu no switch to redraw, yet the setting must still be stored
    // and reach the audio source.
    menu()->sound_clicked(engine::NodeRef());
    EXPECT_EQ(store.get_string("Audio"), "yes");
    frames(1);
    EXPECT_FALSE(music->mute);
    EXPECT_TRUE(sfx->mute);
}

// With the release gate closed, a plain gated button stays hidden. A language button depends on
// the country alone, and a remove button shows until the ads have been removed.
TEST_F(MenuTest, GatedButtonsHideWhenShown) {
    struct Case {
        const char* country;
        bool release_open, ads_removed;
        bool language_button, remove_button;
        bool shown;
    };
    // The release-date gate is closed in these tests (no date checker runs).
    for (const Case& c : {Case{"Germany", false, false, true, false, true},
                          Case{"Pakistan", false, false, true, false, false},
                          Case{"Germany", false, false, false, false, false},
                          Case{"Germany", false, false, false, true, true},
                          Case{"Germany", false, true, false, true, false},
                          // Buying the removal of ads takes no language choice away.
                          Case{"Germany", false, true, true, false, true}}) {
        store.set_string("which_country", c.country);
        store.set_int("RemoveAds", c.ads_removed ? 1 : 0);
        auto* n = world.create_node("button");
        // Kept inactive while the script is added and its flags are set, because the gate decides
        // on activation and would otherwise see the default flags.
        n->set_active(false);
        auto* gate = n->add_script<game::can_enable>();
        gate->is_language_changer_button = c.language_button;
        gate->is_remove_button = c.remove_button;
        n->set_active(true);
        // The gate hides its button by switching off its own node, so the node's own flag shows
        // the result right after activation.
        EXPECT_EQ(n->active_self(), c.shown)
            << c.country << " removed " << c.ads_removed << " language " << c.language_button;
        world.destroy(n);
    }
}

}  // namespace test
