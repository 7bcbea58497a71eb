// Counters, clocks and level numbers at the ends of their range: values a driver or a damaged
// save can hand in must neither wrap, nor turn infinite, nor index outside the star strings.
#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/log.h"
#include "game/level/level_success.h"
#include "game/level/level_support.h"
#include "game/level/time_controller.h"
#include "tests/game/level/level_fixture.h"

namespace test {
namespace {

// Pushes extreme numbers through a running level and checks where they stop. Each case starts a
// level, writes its values into the controller, the store or the static level number, triggers one
// game action and reads the outcome. Cases that need a settled result go through win_now, which
// waits out the end notice. The log search matches a level and a part of the text over the lines
// held since the last clear, so a caller clears the log before the action it wants to observe.
bool logged(engine::LogLevel level, const std::string& part) {
    for (const engine::LogLine& line : engine::log_lines())
        if (line.level == level && line.text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

class LimitsTest : public LevelTest {
  protected:
    // Ends the running level as won and waits for the result to settle.
    void win_now() {
        end_state()->game_win_called();
        // Stops the clock from replacing time_remain before the result is settled, for example the
        // infinity one case has just put there.
        world.find_path("Clock")->set_active(false);
        // The end notice comes 1.5 s after the end, so 2 s leave a margin before the flag is
        // checked.
        seconds(2);
        ASSERT_TRUE(gui()->is_game_ended);
    }
};

TEST_F(LimitsTest, StoredCountersStopAtTheEndsOfTheIntRange) {
    // The actions and reads are stored as functions and call gui() when run, because start_level
    // gives each case its own controller. A pointer taken while the table is built would belong to
    // an earlier level.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<int()> read;
        int expected;
    };
    // Where a case watches two or three values, its read returns 0 if one of the others is wrong,
    // so a single comparison covers them. In the armour case health stays at 100 and the shield
    // stops at INT_MAX - 100, so that their sum is exactly INT_MAX.
    const Case cases[] = {
        {"score below the smallest",
         [&] {
             // One below zero already, so adding INT_MIN would pass the lower end by one.
             gui()->current_score = -1;
             gui()->add_score(INT_MIN);
         },
         [&] { return gui()->current_score; }, INT_MIN},
        {"score and bonuses past the largest",
         [&] {
             gui()->total_score_req = INT_MAX;
             // One point short of the end, so the 11 points would go ten past it. The bullets are
             // already full and the bonus count has room for one more.
             gui()->current_score = INT_MAX - 1;
             gui()->bullet_remaining = INT_MAX;
             gui()->add_bullets = INT_MAX - 1;
             gui()->add_score(11);
         },
         [&] {
             return gui()->current_score == INT_MAX && gui()->bullet_remaining == INT_MAX
                        ? gui()->add_bullets
                        : 0;
         },
         INT_MAX},
        {"shot counted with the fewest bullets",
         [&] {
             gui()->bullet_remaining = INT_MIN;
             gui()->bullet_shooted();
         },
         [&] { return gui()->bullet_remaining; }, INT_MIN},
        {"armour from the smallest damage", [&] { gui()->health_changes(INT_MIN); },
         [&] { return gui()->player_health == 100 ? gui()->shield_value : 0; }, INT_MAX - 100},
        {"coins of a win on a nearly full purse",
         [&] {
             // Pay is half the sum of the counters, so 60 points alone are worth 30 coins, while
             // the purse has room for 10.
             store.set_int("total_coins", INT_MAX - 10);
             gui()->current_score = 60;
             win_now();
         },
         [&] { return store.get_int("total_coins"); }, INT_MAX},
        {"coins of a win from the largest counters and an endless clock",
         [&] {
             // Each term of the pay is at its limit at once: the sum has to be capped, and the
             // infinite time must not reach an integer conversion unchecked.
             gui()->current_score = INT_MAX;
             gui()->current_more_than = INT_MAX;
             gui()->add_bullets = INT_MAX;
             gui()->time_remain = std::numeric_limits<float>::infinity();
             win_now();
         },
         [&] { return gui()->total_coins; }, INT_MAX},
        {"coins doubled past the largest",
         [&] {
             store.set_int("total_coins", INT_MAX - 5);
             // Twice this amount is 19 more than INT_MAX, and the purse has room for only 5, so
             // both the shown coins and the stored total must be capped.
             gui()->total_coins = INT_MAX / 2 + 10;
             gui()->reward_video_add_coins();
         },
         [&] { return store.get_int("total_coins") == INT_MAX ? gui()->total_coins : 0; }, INT_MAX},
        {"item reward on a full stock",
         [&] {
             // With level 1 as the highest unlocked, winning it counts as a first win and earns
             // one kit and one strike. The kits are full already; the strikes reach INT_MAX
             // exactly.
             store.set_int("levels_unlocked", 1);
             store.set_int("medic_pack_count", INT_MAX);
             store.set_int("air_strike_count", INT_MAX - 1);
             gui()->current_score = 30;
             win_now();
             seconds(2);  // the reward waits for the tick animation
         },
         [&] {
             return store.get_int("medic_pack_count") == INT_MAX ? store.get_int("air_strike_count")
                                                                 : 0;
         },
         INT_MAX},
        {"unlock past the largest level",
         [&] {
             // Playing the highest unlocked level normally unlocks the next one, a number that
             // does not exist here.
             store.set_int("levels_unlocked", INT_MAX);
             gui()->level_no = INT_MAX;
             gui()->current_score = 30;
             win_now();
         },
         [&] { return store.get_int("levels_unlocked"); }, INT_MAX},
        {"next level after the largest",
         [&] {
             // The static number and the controller's own copy are both set, and the read checks
             // that neither moved past the end.
             game::GameManager::level_no = INT_MAX;
             gui()->level_no = INT_MAX;
             gui()->next_button_pressed();
         },
         [&] { return game::GameManager::level_no == INT_MAX ? gui()->level_no : 0; }, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_level(1);
        c.act();
        EXPECT_EQ(c.read(), c.expected);
    }
}

TEST_F(LimitsTest, AbsurdBonusSecondsKeepTheClockFinite) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kMax = game::time_controller::kMaxSecondsLeft;
    struct Case {
        float seconds;
        float left;  // seconds left afterwards, within a second
    };
    // Huge and infinite bonuses stop at the limit of their sign. NaN compares false with
    // everything, so a plain clamp could let it through; it must leave the level's 60 seconds as
    // they were.
    for (const Case& c :
         {Case{1e30f, kMax}, Case{kInf, kMax}, Case{-kInf, -kMax}, Case{std::nanf(""), 60}}) {
        SCOPED_TRACE(c.seconds);
        start_level(1);
        auto* clock = gui()->time_script.get();
        ASSERT_TRUE(clock);
        clock->add_time(c.seconds);
        clock->add_time(c.seconds);  // a second bonus must not overflow either
        frames(1);
        EXPECT_TRUE(std::isfinite(clock->end_time));
        EXPECT_NEAR(clock->total_time, c.left, 1);
        // The negative case has no time left, so a win is tried only with time on the clock. There
        // the capped seconds must still give a positive pay, not one that wrapped round.
        if (c.left > 0) {
            gui()->current_score = 30;
            win_now();
            EXPECT_GT(gui()->total_coins, 0);
        }
    }
}

TEST_F(LimitsTest, LevelNumbersBelowOneKeepNoStars) {
    for (const int level : {-5, 0, INT_MIN}) {
        SCOPED_TRACE(level);
        // The strings start as zeros at full length, so a star written at any position, or a
        // change of length, shows up in the comparison below.
        const std::string seeded(game::level::kStarStringLength, '0');
        for (const char* key : {"stars_value1", "stars_value2", "stars_value3"})
            store.set_string(key, seeded);
        start_level(1);
        // Set after the start so that the level itself loads as a valid one and the bad number
        // first matters when the stars are stored.
        game::GameManager::level_no = level;  // as the driver's `static` can set it mid-level
        // Cleared here so that the warning looked for below must come from the win.
        engine::clear_log();
        gui()->current_score = 30;
        win_now();
        seconds(2);  // the tick animation and the stars
        // A bad level number costs the stars, not the result: the win panel still opens.
        EXPECT_TRUE(active("Won"));
        for (const char* key : {"stars_value1", "stars_value2", "stars_value3"})
            EXPECT_EQ(store.get_string(key), seeded) << key;
        EXPECT_TRUE(logged(engine::LogLevel::Warning, "no place in the star strings"));
    }
}

}  // namespace test
