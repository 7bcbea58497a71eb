/*
 * Plays the bot's side of a turn-based shooting battle and checks whose turn a count means, when
 * the bot fires, what it aims at and what the screen shows. The turn count in
 * InGameGUI::remain_round drives it all: a test sets the count, then calls the manager's
 * start_your_behaviour(), which either shows the player's banner or enables the bot's look script.
 * The bot then counts down and sends its zoom and trigger presses to the player node, where a
 * recorder logs them with their times. Much of the state is static, so it is reset around each
 * test.
 */
#include <gmock/gmock.h>

#include <glm/geometric.hpp>

#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "game/core/names.h"
#include "game/golden/MouseLook_AI.h"
#include "game/golden/guided_golden_shot_AI.h"
#include "game/level/InGameGUI.h"
#include "game/level/array_start_pos.h"
#include "game/progress/game_data.h"
#include "game/rifle/Gun.h"
#include "tests/game/golden/golden_fixture.h"

namespace test {
namespace {

using game::guided_golden_shot_AI;
using game::InGameGUI;
using game::MouseLook_AI;

// The bot's turn is the count halved and rounded down, and the round, counted from 0, is the count
// less one, halved and rounded down. Count 4 gives bot turn 2 and round 1; count 5 gives bot turn
// 2 and round 2. The mode changes whose turn it is but not these two numbers.
TEST(BattleTurns, OddCountsArePlayerTurnsInABattle) {
    struct Case {
        int mode, turn;
        bool player;
        int bot_turn, round;
    };
    const Case cases[] = {{1, 1, true, 0, 0},  {1, 2, false, 1, 0}, {1, 3, true, 1, 1},
                          {1, 4, false, 2, 1}, {1, 5, true, 2, 2},  {1, 6, false, 3, 2},
                          {0, 2, true, 1, 0},  // outside a battle the player always plays
                          {0, 1, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " turn " << c.turn);
        EXPECT_EQ(guided_golden_shot_AI::is_player_turn(c.mode, c.turn), c.player);
        EXPECT_EQ(guided_golden_shot_AI::bot_turn(c.turn), c.bot_turn);
        EXPECT_EQ(guided_golden_shot_AI::round_of(c.turn), c.round);
    }
}

// The bot's turn in miniature: an environment with a 10 s countdown, two board centres, the
// player rig with the bot's look and a camera, the turn manager, and a recorder for what the
// bot sends the player's input relay.
class BattleBotTest : public GoldenTest {
  protected:
    void SetUp() override {
        GoldenTest::SetUp();
        // Dropping the old instance first keeps progress from an earlier test out of this one; the
        // next line then works on the new instance.
        game::game_data::set_Instance(nullptr);
        game::game_data::Instance()->gameMode = 1;
        game::Gun::Zooming = false;
        MouseLook_AI::is_over = false;
        guided_golden_shot_AI::is_auto_shot = false;
        engine::SceneNode* env = world.create_node("Env");
        env->set_tag(game::tags::env);
        auto* def = env->add_script<game::array_start_pos>();
        def->total_time = 10;
        def->AI_rot_values_x = {30, -30, 0};
        def->AI_rot_values_y = {10, -10, 0};
        // Both centres are at the camera's height of 1.6. Seen from a player at the origin they
        // are about 20.02 and 23.32 units away, which makes the first one the nearest.
        near_head = head({1, 1.6f, 20});
        far_head = head({-12, 1.6f, 20});
        player = tagged("Player", game::tags::Player);
        engine::SceneNode* cam = world.create_node("Camera", player);
        cam->set_tag(game::tags::MainCamera);
        cam->transform().set_local_position({0, 1.6f, 0});
        cam->add_script<engine::Camera>();
        manager = world.create_node("Bot")->add_script<guided_golden_shot_AI>();
        manager->node().set_tag(game::tags::AI_Manager);
        bot = player->add_script<MouseLook_AI>();
        // The bot starts switched off, so it does nothing until the manager enables it for a bot
        // turn.
        bot->set_enabled(false);
    }
    void TearDown() override {
        // The count is static and would otherwise carry this test's turn into the next one.
        InGameGUI::remain_round = 0;
        game::game_data::set_Instance(nullptr);
        GoldenTest::TearDown();
    }
    engine::SceneNode* head(const glm::vec3& at) {
        engine::SceneNode* n = world.create_node("Centre");
        n->set_tag(game::tags::head);
        n->transform().set_position(at);
        return n;
    }
    // Plays the bot's turn of count `turn` until it has pulled the trigger, at most 15 s.
    void play_bot_turn(int turn) {
        InGameGUI::remain_round = turn;
        frames(1);
        manager->start_your_behaviour();
        // The loop ends on the first logged trigger press, so a caller that plays several turns
        // must clear the log before each; an old entry would end the wait before a single frame
        // had run.
        for (int i = 0; i < 15 * 60 && !GoldenRecorder::find("shoot_pressed"); ++i) frames(1);
    }
    glm::vec3 camera_forward() const { return engine::Camera::main()->transform().forward(); }

    engine::SceneNode* player = nullptr;
    engine::SceneNode* near_head = nullptr;
    engine::SceneNode* far_head = nullptr;
    guided_golden_shot_AI* manager = nullptr;
    MouseLook_AI* bot = nullptr;
};

// Twelve seeds are played so that the draw can be seen to reach 5, 6 and 7. A draw of 6 means 4 s
// of countdown from 10 and 0.4 s of shot sequence, so the trigger comes about 4.4 s after the
// start.
TEST_F(BattleBotTest, BotFiresWhenItsCountdownDropsToFiveToSevenSeconds) {
    std::set<int> drawn;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        GoldenRecorder::log().clear();
        engine::random().seed(seed);
        const double start = world.time().time();
        play_bot_turn(2);
        const float at = bot->time_to_shoot;
        drawn.insert(static_cast<int>(at));
        EXPECT_GE(at, 5.0f);
        EXPECT_LE(at, 7.0f);
        const auto* shot = GoldenRecorder::find("shoot_pressed");
        ASSERT_NE(shot, nullptr);
        // The countdown, then the shot sequence: 0.1 s, a frame, 0.15 s, zoom, 0.15 s, fire.
        EXPECT_NEAR(shot->time - start, (10 - at) + 0.4, 4.5 / 60);  // waits end on frames
        ASSERT_NE(GoldenRecorder::find("zoom_pressed"), nullptr);
        // After firing, the bot has switched itself off and set its flag for having fired.
        EXPECT_FALSE(bot->enabled());
        EXPECT_TRUE(bot->once);
        // The next turn starts fresh.
        bot->set_enabled(false);
    }
    EXPECT_EQ(drawn, (std::set<int>{5, 6, 7}));
}

// Counts 2, 4 and 6 are the bot's turns 1, 2 and 3, so the lock-on belongs to count 6.
TEST_F(BattleBotTest, LocksOntoTheNearestCentreOnlyOnItsThirdTurn) {
    for (int turn : {2, 4, 6}) {
        SCOPED_TRACE(turn);
        GoldenRecorder::log().clear();
        // Looking away from both centres, so only a lock-on puts the aim on one.
        player->transform().set_euler({0, 0, 0});
        play_bot_turn(turn);
        const bool third = turn == 6;
        EXPECT_EQ(bot->golden_shot_AI, third);
        const glm::vec3 eye = engine::Camera::main()->transform().position();
        const glm::vec3 to_near = glm::normalize(near_head->transform().position() - eye);
        if (third) {
            EXPECT_EQ(bot->target_obj.get(), near_head);
            // The limit allows the aim to be off by about 0.8 degrees. A view still running along
            // the z axis would reach at most 20 / 20.02, about 0.9988, and fail.
            EXPECT_GT(glm::dot(camera_forward(), to_near), 0.9999f);
        }
        bot->set_enabled(false);
    }
}

TEST_F(BattleBotTest, PlayerTurnShowsTheBannerForASecondAndKeepsTheBotOff) {
    engine::SceneNode* banner = world.create_node("Banner");
    engine::SceneNode* fire = world.create_node("Fire");
    manager->battle_round_panel = banner;
    manager->objs_to_disable = {fire};
    banner->set_active(false);
    InGameGUI::remain_round = 1;
    frames(1);
    manager->start_your_behaviour();
    EXPECT_TRUE(banner->active_self());
    EXPECT_TRUE(fire->active_self());
    EXPECT_FALSE(bot->enabled());
    // At 60 frames a second 55 frames are about 0.92 s and ten more make 1.08 s, so the two checks
    // enclose the one-second mark.
    frames(55);
    EXPECT_TRUE(banner->active_self());
    frames(10);
    EXPECT_FALSE(banner->active_self());

    // On the bot's turn the listed objects are hidden and the bot is enabled within the call
    // itself; no frame runs before the checks.
    InGameGUI::remain_round = 2;
    manager->start_your_behaviour();
    EXPECT_FALSE(fire->active_self());
    EXPECT_TRUE(bot->enabled());
}

// The scene restarts for every turn, so a field kept in it cannot count the rounds.
TEST_F(BattleBotTest, PlayerTurnBannerAndTurnTextShowTheRoundOfTheCount) {
    auto* banner_text = world.create_node("Banner round")->add_script<engine::Text>();
    auto* turn_text = world.create_node("Turn")->add_script<engine::Text>();
    manager->current_round_text = banner_text;
    manager->turn_text = turn_text;
    game::game_data::Instance()->mPlayer_name = "";  // never typed
    frames(1);
    for (int turn : {1, 3, 5}) {
        SCOPED_TRACE(turn);
        InGameGUI::remain_round = turn;
        manager->current_round = 1;  // as every fresh scene has it
        manager->start_your_behaviour();
        // Counts 1, 3 and 5 give rounds 1, 2 and 3, one more than round_of() returns, because the
        // screen counts from 1.
        const std::string round = std::to_string((turn + 1) / 2);
        EXPECT_EQ(banner_text->text, round);
        // The space after the number keeps round 1 from matching a text such as "ROUND 10".
        EXPECT_THAT(turn_text->text, testing::StartsWith("ROUND " + round + " "));
        // The result names the player as the match panel did.
        EXPECT_EQ(guided_golden_shot_AI::player_side.playerName, "Player");
    }
}

TEST_F(BattleBotTest, LeavingTheBattleStopsAPendingShot) {
    InGameGUI::remain_round = 2;
    frames(1);
    manager->start_your_behaviour();
    // One second in, the shot is still pending: even the highest draw, 7, puts the trigger at
    // about 3.4 s.
    frames(60);
    MouseLook_AI::is_over = true;
    // Twelve more seconds go well past 5.4 s, the latest moment at which the bot could have fired.
    frames(12 * 60);
    EXPECT_EQ(GoldenRecorder::find("shoot_pressed"), nullptr);
}

}  // namespace
}  // namespace test
