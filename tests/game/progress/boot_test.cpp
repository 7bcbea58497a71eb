// The boot scene: first-start seeding, consent asked once, and the timed bar that lets the
// held main-menu load in.
#include <gmock/gmock.h>

#include "game/progress/fake_loading.h"
#include "tests/game/progress/progress_fixture.h"

namespace test {

TEST_F(ProgressTest, FirstStartSeedsTheDefaults) {
    load("boot");
    struct IntKey {
        const char* key;
        int value;
    };
    // These values hold only for an empty store; a few are -1 or 0, so a seeded key can't be told
    // from a missing one by a nonzero value.
    for (const IntKey& k : {IntKey{"total_coins", 10},
                            {"air_strike_count", 3},
                            {"medic_pack_count", 2},
                            {"armour_selected", -1},
                            {"armour_equipped", 0},
                            {"consent", -1},
                            {"level_start_count", 1},
                            {"yes_no_rate_us", -1},
                            {"grenade_count", 2},
                            {"rocket_count", 2},
                            {"tutorial", 0},
                            {"tut", 0},
                            {"rate_us_pressed", 0},
                            {"rate_us_propmt", 0},
                            {"level_no_1_fail_count", 1},
                            {"level_no_5_fail_count", 1},
                            {"Admob_ad_count", 1},
                            {"Reward_ad_count", 1},
                            {"Third_notification_open", 1}}) {
        // The type is asserted before the value, so a key stored as text or float stops the test
        // here under its own name.
        ASSERT_EQ(store.kind(k.key), engine::PrefStore::Kind::Int) << k.key;
        EXPECT_EQ(store.get_int(k.key), k.value) << k.key;
    }
    EXPECT_FLOAT_EQ(store.get_float("sen_value"), 0.5f);
    EXPECT_FLOAT_EQ(store.get_float("fake_loading_time_factor"), 6.0f);
    EXPECT_FLOAT_EQ(store.get_float("level_end_total_fps"), 60.0f);
    EXPECT_FLOAT_EQ(store.get_float("music_value"), 1.0f);
    for (const char* key : {"stars_value1", "stars_value2", "stars_value3"})
        EXPECT_EQ(store.get_string(key), std::string(101, '0')) << key;
    EXPECT_TRUE(store.has_key("which_country"));
    EXPECT_EQ(store.get_string("which_country"), "");
    // Seeded by the main menu only; the consent keys are written by the answer.
    for (const char* key :
         {"levels_unlocked", "UserConsent", "Music", "Audio", "language_selected"})
        EXPECT_FALSE(store.has_key(key)) << key;
    EXPECT_EQ(text("Coins"), "10");  // the seeding redraws the counters
}

// Seeding goes by whether a key is stored, not by its value: an air strike count of 0 is a spent
// supply and must not be topped up to 3 again.
TEST_F(ProgressTest, AReturningPlayerKeepsEverything) {
    store.set_int("total_coins", 500);
    store.set_int("air_strike_count", 0);
    store.set_string("stars_value1", "0321");
    store.set_float("sen_value", 1.5f);
    load("boot");
    EXPECT_EQ(store.get_int("total_coins"), 500);
    EXPECT_EQ(store.get_int("air_strike_count"), 0);
    EXPECT_EQ(store.get_string("stars_value1"), "0321");
    EXPECT_FLOAT_EQ(store.get_float("sen_value"), 1.5f);
    EXPECT_EQ(text("Coins"), "500");
}

TEST_F(ProgressTest, DebugBuildCoinsAndTheCountryBypass) {
    // The flag must be set before the script is added, since the coins and the country bypass are
    // checked right after that, with no frame run. It belongs to the shared device, so it has to
    // be put back below or later tests would run as a debug build.
    engine::device().debug_build = true;
    auto* boot = world.create_node("Boot")->add_script<game::preloadingscene>();
    EXPECT_EQ(boot->default_coins, 999999);
    EXPECT_TRUE(boot->can_ignour_country);
    boot->doNotIncreaseCoins = true;
    // With doNotIncreaseCoins set first, testing mode lowers the default from 999999 to 20; the
    // next frame then seeds the store with that amount.
    boot->MakeTestingModeEnable();
    EXPECT_EQ(boot->default_coins, 20);
    frames(1);
    EXPECT_EQ(store.get_int("total_coins"), 20);
    EXPECT_TRUE(game::preloadingscene::ignore_country);
    engine::device().debug_build = false;

    // A release build resets what the scene set.
    auto* release = world.create_node("Boot 2")->add_script<game::preloadingscene>();
    EXPECT_FALSE(release->can_ignour_country);
    EXPECT_EQ(release->default_coins, 10);
}

TEST_F(ProgressTest, ConsentIsAskedOnceAndTheBarWaitsForIt) {
    load("boot");
    EXPECT_TRUE(active("Consent"));
    EXPECT_FALSE(active("Loading"));
    // 600 frames are 10 s, longer than the 7 s bar used in the test below, so a bar running unseen
    // behind the question would have finished.
    frames(600);  // nothing moves on until the player answers
    EXPECT_EQ(world.scenes().active_scene(), "boot");
    EXPECT_FALSE(store.has_key("UserConsent"));

    // A refusal is stored as 2, not left unset, so it counts as an answer; the same call swaps the
    // question for the bar.
    world.find_script<game::preloadingscene>()->yes_consent(false);
    EXPECT_EQ(store.get_int("UserConsent"), 2);
    EXPECT_FALSE(active("Consent"));
    EXPECT_TRUE(active("Loading"));

    // The next launch goes straight to the bar; accepting stores 1.
    store.set_int("UserConsent", 1);
    load("boot");
    EXPECT_FALSE(active("Consent"));
    EXPECT_TRUE(active("Loading"));
}

TEST_F(ProgressTest, TheMainMenuComesWhenBothTheBarAndTheLoadAreDone) {
    struct Case {
        float bar_seconds;
        int min_frames, max_frames;  // frames from the bar's start to the main menu
    };
    // A 7 s bar holds the finished load back; a bar shorter than the load waits for it.
    for (const Case& c : {Case{7.0f, 420, 424}, Case{0.01f, 2, 6}}) {
        // With an answer already stored the boot scene shows the bar at once, and the frame count
        // starts with it.
        store.set_int("UserConsent", 1);
        ASSERT_TRUE(world.scenes().load_now("boot"));
        auto* bar = node("Loading")->get_script<game::fake_loading>();
        ASSERT_TRUE(bar);
        // The length is replaced before the first counted frame, so the whole run uses it.
        bar->timeToLoad = c.bar_seconds;
        auto* fill = node("Loading/Fill")->get_script<engine::Image>();
        int n = 0;
        // No real fill is -1, so a missing image or a sample never taken can't pass for a
        // half-full bar.
        float half_fill = -1;
        while (world.scenes().active_scene() == "boot" && n < 1000) {
            frames(1);
            ++n;
            // Half of 7 s is 210 frames; one frame later the fill is at most 211/420, about 0.502,
            // and the tolerance of 0.01 covers some 4 frames.
            if (n == 211) half_fill = fill ? fill->fillAmount : -1;
        }
        EXPECT_EQ(world.scenes().active_scene(), "main_menu");
        EXPECT_GE(n, c.min_frames) << c.bar_seconds;
        EXPECT_LE(n, c.max_frames) << c.bar_seconds;
        // The short bar is gone long before frame 211, so its run has no sample to check.
        if (c.bar_seconds > 1) {
            EXPECT_NEAR(half_fill, 0.5f, 0.01f);
        }
    }
}

}  // namespace test
