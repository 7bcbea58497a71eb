// Level start, the end conditions, the bonuses, the targets check and the end sequence.
#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "game/level/array_start_pos.h"
#include "game/level/game_starter.h"
#include "game/level/time_controller.h"
#include "game/progress/game_data.h"
#include "tests/game/level/level_fixture.h"

using ::testing::ElementsAre;

namespace test {

namespace {
bool logged(const std::string& line) {
    for (const auto& l : engine::log_lines())
        if (l.text == line) return true;
    return false;
}
}  // namespace

// Level 0 becomes 1 without a warning, while 3 and -4 lie outside the array and become 1 with one.
// The log is cleared per case so that a warning counts for the case that caused it.
TEST_F(LevelTest, LevelStartPicksTheLevelAndFallsBackToOne) {
    struct Case {
        int asked, played;
        bool warned;
    };
    // env_array has entries 0..2; entry 0 is never played.
    for (const Case& c :
         {Case{0, 1, false}, Case{2, 2, false}, Case{3, 1, true}, Case{-4, 1, true}}) {
        SCOPED_TRACE(c.asked);
        engine::clear_log();
        load_level(c.asked);
        EXPECT_EQ(game::GameManager::level_no, c.played);
        EXPECT_EQ(gui()->level_no, c.played);
        EXPECT_EQ(text("Briefing/Level"), std::to_string(c.played));
        EXPECT_EQ(logged("level number is greater than what we have made"), c.warned);
    }
    // The count carries across scene loads: the four cases load the level four times.
    EXPECT_EQ(game::GameManager::level_start_count, 4);
}

TEST_F(LevelTest, LevelStartBuildsTheEnvironmentAndFreezesBehindTheBriefing) {
    load_level(1);
    auto* env = world.find_with_tag("env");
    ASSERT_TRUE(env);
    EXPECT_NEAR(env->transform().position().z, 100, 1e-4);  // at env_array_pos[1]
    // The definition stands the player on its start point.
    auto start = world.find_path("Env/Start")->transform().position();
    auto player = world.find_with_tag("Player")->transform().position();
    EXPECT_NEAR(glm::distance(start, player), 0, 1e-4);

    // Entries 7 and -1 name no template and use no placement point.
    auto soldiers = world.find_all_with_tag("enemy_soldier");
    ASSERT_EQ(soldiers.size(), 2u);
    // Spawn ids and placement points are compared by index, so the loop relies on the tag search
    // returning the soldiers in the order they were spawned.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(soldiers[i]->get_script<LevelSoldierProbe>()->spawn_id, static_cast<int>(i));
        auto point = world.find_path(i == 0 ? "Env/P0" : "Env/P1")->transform().position();
        EXPECT_NEAR(glm::distance(soldiers[i]->transform().position(), point), 0, 1e-4);
    }

    EXPECT_EQ(time_scale(), 0);
    EXPECT_EQ(gui()->Mode, -1);
    EXPECT_EQ(text("Briefing/Required"), "30");
    EXPECT_EQ(text("Briefing/Save"), "3");
    EXPECT_EQ(text("Briefing/Rings"), "2");
    EXPECT_EQ(text("Briefing/RingNo"), "9");
    EXPECT_EQ(text("Briefing/StarTime"), "17.5");
    EXPECT_THAT(voice(), ElementsAre("play_kill_them_all"));  // always on level 1

    // The level controller has its counters from the definition.
    EXPECT_EQ(gui()->total_score_req, 30);
    EXPECT_EQ(gui()->bullet_remaining, 5);
    EXPECT_EQ(gui()->req_add_bullets, 3);
    EXPECT_EQ(gui()->see_more_than_this, 9);
    EXPECT_EQ(text("Hud/Score"), "0/30");
    EXPECT_EQ(text("Hud/Health"), "100");
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(store.get_int("video_watched", -1), 0);

    // Nothing moves while frozen.
    seconds(2);
    EXPECT_FALSE(active("Clock"));
    EXPECT_FALSE(gui()->can_fire);
}

// The shot is held back briefly after start: can_fire is still false after the first frame of play
// and true 0.35 s later.
TEST_F(LevelTest, StartingPlayRunsTheClockAndPermitsFireAfterAFraction) {
    start_level(1);
    EXPECT_FALSE(world.find_script<game::game_starter>()->enabled());
    EXPECT_EQ(time_scale(), 1);
    EXPECT_EQ(gui()->Mode, 0);
    EXPECT_TRUE(active("Clock"));
    EXPECT_FALSE(active("Briefing"));
    EXPECT_TRUE(active("Hud"));
    EXPECT_TRUE(active("Hint"));  // the tutorial was never finished
    EXPECT_FALSE(gui()->can_fire);
    seconds(0.35);
    EXPECT_TRUE(gui()->can_fire);
    // The clock found its way to the level controller although its node started inactive.
    EXPECT_TRUE(gui()->time_script.get());
}

TEST_F(LevelTest, EndConditionsInOrder) {
    struct Case {
        const char* what;
        int required, score, bullets;
        bool ends, won;
    };
    // M is the required score minus the current one. With 35 required and 10 scored, M is 25; two
    // bullets are left, 25 / 10 gives 2 and 5 remains, so the level ends as lost. With M = 21 and
    // three bullets, 21 / 10 gives 2, which is less than 3, and play goes on.
    const Case cases[] = {
        {"M = 30, 2 left: 30 / 10 >= 2 but 30 mod 10 = 0", 40, 10, 2, false, false},
        {"M = 25, 2 left: out of reach", 35, 10, 2, true, false},
        {"M = 21, 3 left: still reachable", 31, 10, 3, false, false},
        {"last bullet reaches the score", 30, 30, 0, true, true},
        {"last bullet short of the score", 30, 22, 0, true, false},
        {"score reached with bullets left", 30, 31, 4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh level per case is needed because game_end_called, once set, would carry into the
        // next case.
        start_level(1);
        auto* g = gui();
        g->total_score_req = c.required;
        // The counters are written directly and the check is called by hand, because add_score
        // would also hand out bonus bullets and seconds and so alter the case.
        g->current_score = c.score;
        g->bullet_remaining = c.bullets;
        g->check_game_condition();
        EXPECT_EQ(end_state()->game_end_called, c.ends);
        if (c.ends) {
            EXPECT_EQ(end_state()->is_game_status, c.won);
        }
    }
}

TEST_F(LevelTest, BonusesByPointsOfTheShot) {
    struct Case {
        int points, bullets_added;
        float seconds_added;
        int bonus_added;
        bool time_popup, bullet_popup;
    };
    // In these cases bonuses begin at 9 points. A 9 adds 4 seconds and 1 to the bonus count; a 10
    // adds 1 bullet, 3 seconds and 2; an 11 adds 2 bullets, 5 seconds and 3.
    for (const Case& c : {Case{8, 0, 0, 0, false, false}, Case{9, 0, 4, 1, true, false},
                          Case{10, 1, 3, 2, true, true}, Case{11, 2, 5, 3, true, true}}) {
        SCOPED_TRACE(c.points);
        start_level(1);
        auto* g = gui();
        g->total_score_req = 1000;  // keep the level going
        // Enough bullets to keep the out-of-reach rule from ending the level: after 8 points 992
        // are missing, and 992 / 10 gives 99, well below 200.
        g->bullet_remaining = 200;
        auto* clock = g->time_script.get();
        ASSERT_TRUE(clock);
        // The end time is compared rather than the time left, as it moves by the bonus alone and
        // not with the running clock.
        const float end_before = clock->end_time;
        g->add_score(c.points);
        EXPECT_EQ(g->bullet_remaining, 200 + c.bullets_added);
        EXPECT_NEAR(clock->end_time - end_before, c.seconds_added, 1e-4);
        EXPECT_EQ(g->add_bullets, c.bonus_added);
        EXPECT_EQ(g->current_more_than, c.points >= 9 ? 1 : 0);
        EXPECT_EQ(active("TimePopup"), c.time_popup);
        EXPECT_FALSE(active("BulletPopup"));  // shown 0.3 s later
        seconds(0.35);
        EXPECT_EQ(active("BulletPopup"), c.bullet_popup);
        EXPECT_EQ(text("Hud/Score"), std::to_string(c.points) + "/1000");
        EXPECT_EQ(text("Hud/Bonus"), std::to_string(c.bonus_added));
    }
}

TEST_F(LevelTest, ShotCountingHidesShootAtZeroAndIgnoresShotsAfterTheNotice) {
    start_level(1);
    auto* g = gui();
    g->bullet_remaining = 1;
    g->bullet_shooted();
    EXPECT_EQ(text("Hud/Bullets"), "0");
    EXPECT_FALSE(active("Hud/Shoot"));
    // A 10 brings a bullet back, the button stays hidden.
    g->total_score_req = 1000;
    g->add_score(10);
    EXPECT_EQ(g->bullet_remaining, 1);
    EXPECT_FALSE(active("Hud/Shoot"));

    // The end notice is delivered directly, without the usual delay. If the two calls after it
    // still counted, the bullets would drop to 0 and the score rise to 19.
    g->game_is_ended(false);
    g->bullet_shooted();
    g->add_score(9);
    EXPECT_EQ(g->bullet_remaining, 1);
    EXPECT_EQ(g->current_score, 10);
}

TEST_F(LevelTest, FirstDecisionWinsTheVoiceLastStatusWinsTheResult) {
    start_level(1);
    // Starting level 1 has already recorded a voice line, which would otherwise be in the list
    // compared below.
    voice().clear();
    auto* gm = end_state();
    gm->game_lost_called();
    gm->game_win_called();  // a later decision only changes the status
    EXPECT_THAT(voice(), ElementsAre("play_generic_mission_fail"));
    // The two waits bracket the delay of the end notice, which arrives between 1.4 and 1.6 s after
    // the first decision. The second decision does not restart that delay, but its status is the
    // one the notice delivers.
    seconds(1.4);
    EXPECT_FALSE(gui()->is_game_ended);
    seconds(0.2);
    ASSERT_TRUE(gui()->is_game_ended);
    EXPECT_TRUE(gui()->game_status);
    EXPECT_TRUE(active("Won"));
    EXPECT_FALSE(active("Lost"));
    EXPECT_EQ(gui()->Mode, 0);
    // The result panel shows at once, while Mode stays 0 for a moment and turns 2 within the next
    // quarter of a second.
    seconds(0.25);
    EXPECT_EQ(gui()->Mode, 2);
    // The notice is accepted once.
    gui()->game_is_ended(false);
    EXPECT_TRUE(gui()->game_status);
}

TEST_F(LevelTest, EndNoticeRestoresTimeScaleAndPlayerDeathLoses) {
    start_level(1);
    voice().clear();
    engine::world().send(world.find_with_tag("ingamegui"), "player_dead");
    EXPECT_THAT(voice(), ElementsAre("play_generic_mission_fail"));
    gui()->paused_btn_pressed();  // game time stands still: the notice waits
    // Frames still run here, but at time scale 0 the delay makes no progress. After resuming, 1.6
    // s are enough for the notice to arrive.
    seconds(3);
    EXPECT_FALSE(gui()->is_game_ended);
    gui()->resume_pressed();
    seconds(1.6);
    EXPECT_TRUE(gui()->is_game_ended);
    EXPECT_EQ(time_scale(), 1);
    EXPECT_TRUE(active("Lost"));
    EXPECT_FALSE(active("Hud"));
}

TEST_F(LevelTest, BattleWinIsAnnouncedAndHandsOverToTheBattleFlow) {
    // The mode must be set before the load, since the level's start-up branches on it.
    game::game_data::Instance()->gameMode = 1;
    load_level(1);  // battle: no battle environments in this scene, level number 0
    EXPECT_EQ(game::GameManager::level_no, 0);
    EXPECT_EQ(time_scale(), 1);  // a battle starts at once
    EXPECT_EQ(game::InGameGUI::remain_round, 1);
    voice().clear();
    end_state()->battle_end_called();
    EXPECT_THAT(voice(), ElementsAre("mission_complete"));
    // Two seconds exceed the delay of a normal end notice, so its absence shows that a battle win
    // does not take that path.
    seconds(2);
    EXPECT_FALSE(gui()->is_game_ended);
}

TEST_F(LevelTest, TargetsCheckScheduledBeforeAPauseRunsAfterResume) {
    start_level(1);
    auto* g = gui();
    // The shot schedules the targets check. The targets are destroyed only after the pause begins,
    // so the check has to look at the scene when it runs and not when the shot was fired.
    g->bullet_shooted();
    g->paused_btn_pressed();
    EXPECT_EQ(time_scale(), 0);
    EXPECT_EQ(g->Mode, 1);
    EXPECT_TRUE(active("Pause"));
    EXPECT_FALSE(active("Hud"));
    for (auto* t : world.find_all_with_tag("shooting_target")) world.destroy(t);
    seconds(5);
    EXPECT_FALSE(end_state()->game_end_called);
    g->resume_pressed();
    EXPECT_EQ(time_scale(), 1);
    EXPECT_EQ(g->Mode, 0);
    EXPECT_TRUE(active("Hud"));
    // The delay counts game time, so the five paused seconds do not use it up. It runs out between
    // 0.2 and 0.4 s after resuming, and the level is lost because the score is 0 of the required
    // 30.
    seconds(0.2);
    EXPECT_FALSE(end_state()->game_end_called);
    seconds(0.2);
    EXPECT_TRUE(end_state()->game_end_called);
    EXPECT_FALSE(end_state()->is_game_status);
}

TEST_F(LevelTest, TargetsCheckAfterTheGoldenBulletWaitsATenth) {
    start_level(1);
    for (auto* t : world.find_all_with_tag("shooting_target")) world.destroy(t);
    // Lets the destroyed targets leave the scene before the check is requested.
    frames(1);
    engine::world().send(world.find_with_tag("ingamegui"), "check_again_remaining_targets");
    // The two waits bracket the delay: nothing has happened at 0.05 s, and the level has ended by
    // 0.15 s. This is shorter than the wait after an ordinary shot.
    seconds(0.05);
    EXPECT_FALSE(end_state()->game_end_called);
    seconds(0.1);
    EXPECT_TRUE(end_state()->game_end_called);
}

}  // namespace test
