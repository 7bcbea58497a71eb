// Settling a level's result: coins, unlocks, milestone rewards, stars and the doubling.
#include <gmock/gmock.h>

#include "engine/ui/graphics.h"
#include "game/level/level_success.h"
#include "tests/game/level/level_fixture.h"

using ::testing::ElementsAre;

namespace test {

// Checks what a finished level pays, unlocks, rewards and shows. The win helper starts a level,
// plants the counters, ends it and waits just past the 1.5 s end notice; other tests call the
// controller or the success panel directly to reach a single step. Settling has two stages: the
// unlock is stored at once, while milestone items wait for the tick animation. Results are read
// from both the store and the panel texts, so the two must agree. Stars are stored as one digit
// per level in three strings.
class ResultsTest : public LevelTest {
  protected:
    // Plays level `level` to a win with the given counters and waits for the end notice.
    void win(int level, int score, int high_rings, int bonus, float time_left) {
        start_level(level);
        auto* g = gui();
        g->current_score = score;
        g->current_more_than = high_rings;
        g->add_bullets = bonus;
        g->time_remain = time_left;
        end_state()->game_win_called();
        // The clock would redraw over the time left; stop it for the check.
        world.find_path("Clock")->set_active(false);
        seconds(1.6);
        ASSERT_TRUE(g->is_game_ended);
    }
};

TEST_F(ResultsTest, CoinsOfAWinAndTheirDoublingByVideo) {
    store.set_int("total_coins", 100);
    // Level 9 is already unlocked, which makes the win on level 1 a replay.
    store.set_int("levels_unlocked", 9);
    win(1, 60, 3, 4, 17.9f);
    // Bonus bullets count double, so 4 give 8, and the time left is cut to whole seconds, so 17.9
    // gives 17.
    EXPECT_EQ(gui()->total_coins, 44);  // (60 + 3 + 8 + 17) / 2
    EXPECT_EQ(game::InGameGUI::coins_total, 44);
    EXPECT_EQ(store.get_int("total_coins"), 144);
    EXPECT_EQ(text("Won/Coins"), "44");
    EXPECT_EQ(text("Won/TotalScore"), "60");
    EXPECT_FALSE(active("Hud"));

    // Doubling adds the same 44 coins to the store once more, while the panels show the doubled
    // sum of 88.
    gui()->reward_video_add_coins();
    EXPECT_EQ(store.get_int("total_coins"), 188);
    EXPECT_TRUE(active("Doubled"));
    EXPECT_EQ(text("Doubled/Coins"), "88");
    EXPECT_EQ(text("EndCoins"), "88");
    // Replaying below the unlocked level pays but unlocks nothing.
    EXPECT_EQ(store.get_int("levels_unlocked"), 9);
}

TEST_F(ResultsTest, LossShowsTheFailedPanelAndPaysNothing) {
    store.set_int("total_coins", 100);
    start_level(1);
    end_state()->game_lost_called();
    // Waits just past the end notice, which opens the failed panel.
    seconds(1.6);
    EXPECT_TRUE(active("Lost"));
    EXPECT_FALSE(active("Won"));
    EXPECT_FALSE(active("Hud"));
    EXPECT_EQ(gui()->total_coins, 0);
    EXPECT_EQ(store.get_int("total_coins"), 100);
}

TEST_F(ResultsTest, MilestoneRewardsOnTheFirstWinOfTheHighestLevel) {
    struct Case {
        int played, unlocked, kits, strikes, unlocked_after;
    };
    // Each row gives the level played, the highest level unlocked, the kits and strikes earned,
    // and the highest level afterwards. Row {7, 7, 0, 0, 8} is a first win off the milestones: it
    // unlocks but gives no items.
    const Case cases[] = {
        {1, 1, 1, 1, 2},    {5, 5, 1, 2, 6},    {13, 13, 1, 2, 14},
        {22, 22, 2, 1, 23}, {31, 31, 1, 3, 32}, {45, 45, 1, 1, 46},
        {7, 7, 0, 0, 8},    {3, 6, 0, 0, 6},  // a replay below the unlocked level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        store.set_int("levels_unlocked", c.unlocked);
        // Set again for each row, as the rewards of earlier rows would otherwise add up. The
        // non-zero stock also shows that items are added and not overwritten.
        store.set_int("medic_pack_count", 2);
        store.set_int("air_strike_count", 3);
        start_level(1);
        gui()->level_no = c.played;  // the level the controller believes it plays
        gui()->current_score = 30;
        // Called directly, so the end notice is skipped and the first stage can be checked at
        // once.
        gui()->game_is_ended(true);
        EXPECT_EQ(store.get_int("levels_unlocked"), c.unlocked_after);
        EXPECT_FALSE(active("Reward"));  // waits for the tick animation
        EXPECT_EQ(store.get_int("medic_pack_count"), 2);
        seconds(2);
        EXPECT_TRUE(game::level_success::is_effect_completed);
        EXPECT_EQ(store.get_int("medic_pack_count"), 2 + c.kits);
        EXPECT_EQ(store.get_int("air_strike_count"), 3 + c.strikes);
        EXPECT_EQ(active("Reward"), c.kits > 0);
        if (c.kits > 0) {
            EXPECT_EQ(text("Reward/Item1"), std::to_string(c.kits));
            EXPECT_EQ(text("Reward/Item2"), std::to_string(c.strikes));
        }
    }
}

TEST_F(ResultsTest, TicksAnimateInOrderThenStarsAndButtons) {
    start_level(1);
    auto* panel = node("Won")->get_script<game::level_success>();
    node("Won")->set_active(true);
    voice().clear();
    // Three of the four flags are true, which gives three ticks and three stars. Flags and ticks
    // do not match by position: the second flag is false, yet Tick1 shows and Tick2 is the hidden
    // one.
    panel->set_game_values(true, false, true, true, 35, 20);
    EXPECT_EQ(panel->star_counter, 3);
    EXPECT_TRUE(active("Won/Tick0"));
    EXPECT_TRUE(active("Won/Tick1"));
    EXPECT_FALSE(active("Won/Tick2"));
    EXPECT_TRUE(active("Won/Tick3"));
    EXPECT_EQ(text("Won/Required"), "30");
    EXPECT_EQ(text("Won/StarTime"), "00:18");  // 17.5 s, seconds rounded half away
    seconds(0.55);
    // The ticks play one after another: at 0.55 s the first has sounded but is still filling, and
    // no star is out yet.
    EXPECT_THAT(voice(), ElementsAre("play_tick_at_final"));
    EXPECT_LT(node("Won/Tick0")->get_script<engine::Image>()->fillAmount, 1);
    EXPECT_FALSE(active("Won/Star1"));
    seconds(1);
    // One sound for each visible tick; the hidden Tick2 takes no turn and makes none.
    EXPECT_EQ(voice().size(), 3u);
    for (const char* t : {"Won/Tick0", "Won/Tick1", "Won/Tick3"})
        EXPECT_EQ(node(t)->get_script<engine::Image>()->fillAmount, 1) << t;
    EXPECT_TRUE(active("Won/Star3"));
    EXPECT_TRUE(active("Won/Next"));
    EXPECT_TRUE(game::level_success::is_effect_completed);
}

// Each string serves 50 levels, with positions counted from 1: level 50 is position 50 of the
// first string, level 51 is position 1 of the second. The edge levels in the table catch a step in
// the wrong direction.
TEST_F(ResultsTest, StarStringPositionsAndOnlyRisingCounts) {
    struct Case {
        int level;
        const char* key;
        size_t index;
    };
    auto* panel = world.create_node("panel")->add_script<game::level_success>();
    for (const Case& c :
         {Case{1, "stars_value1", 1}, Case{50, "stars_value1", 50}, Case{51, "stars_value2", 1},
          Case{100, "stars_value2", 50}, Case{150, "stars_value3", 50}}) {
        SCOPED_TRACE(c.level);
        engine::PrefStore fresh;
        // A new store for each row, so digits written for one level cannot hide a wrong position
        // in the next.
        engine::set_prefs(&fresh);
        fresh.set_string(c.key, std::string(101, '0'));
        // set_stars takes no level; it reads the static number.
        game::GameManager::level_no = c.level;
        panel->set_stars(2);
        std::string expected(101, '0');
        expected[c.index] = '2';
        EXPECT_EQ(fresh.get_string(c.key), expected);
        panel->set_stars(1);  // fewer stars leave the best count
        EXPECT_EQ(fresh.get_string(c.key), expected);
        panel->set_stars(3);
        expected[c.index] = '3';
        EXPECT_EQ(fresh.get_string(c.key), expected);
    }
    // A store that never seeded the strings gets a full-length one.
    engine::PrefStore empty;
    engine::set_prefs(&empty);
    game::GameManager::level_no = 7;
    panel->set_stars(1);
    EXPECT_EQ(empty.get_string("stars_value1").size(), 101u);
    EXPECT_EQ(empty.get_string("stars_value1")[7], '1');
    // Puts the fixture's store back before the local one goes out of scope, so the global does not
    // keep pointing at it.
    engine::set_prefs(&store);
}

}  // namespace test
