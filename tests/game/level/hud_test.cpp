// The clock and its display, health and armour, items and the ways out of the level.
#include <gmock/gmock.h>

#include "engine/core/scene_manager.h"
#include "engine/ui/graphics.h"
#include "game/level/time_controller.h"
#include "game/progress/GameManager1.h"
#include "game/progress/game_data.h"
#include "tests/game/level/level_fixture.h"

namespace test {

TEST_F(LevelTest, TimeDisplayRoundsSecondsIntoTheMinutes) {
    struct Case {
        float left;
        const char* shown;
        bool red, lost;
    };
    const Case cases[] = {
        {59.6f, "01:00", false, false},  {119.6f, "02:00", false, false},
        {61.5f, "01:02", false, false},  {59.4f, "00:59", false, false},
        {125.4f, "02:05", false, false}, {10.5f, "00:11", false, false},
        {10.f, "00:10", true, false},    {9.5f, "00:10", true, false},
        {0.4f, "00:00", true, false},    {-0.01f, "00:00", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        start_level(1);
        gui()->time_remain = c.left;
        gui()->update_time_gui();
        auto* t = node("Hud/Time")->get_script<engine::Text>();
        EXPECT_EQ(t->text, c.shown);
        EXPECT_EQ(t->color == glm::vec4(1, 0, 0, 1), c.red);
        EXPECT_EQ(end_state()->game_end_called, c.lost);
    }
}

TEST_F(LevelTest, ClockCountsGameTimeAndRunsOut) {
    start_level(1);
    auto* clock = gui()->time_script.get();
    ASSERT_TRUE(clock);
    EXPECT_FLOAT_EQ(clock->time_change_at, 59);
    seconds(0.9);
    EXPECT_EQ(text("Hud/Time"), "");  // first redraw after a whole second
    seconds(0.2);
    EXPECT_EQ(text("Hud/Time"), "00:59");
    clock->add_time(30);
    EXPECT_EQ(text("Hud/Time"), "01:29");
    EXPECT_NEAR(gui()->time_remain, 88.9, 0.05);

    // The bonus seconds move the end; the level is lost when the time is up.
    gui()->total_score_req = 1000;
    gui()->bullet_remaining = 100;
    seconds(88.5);
    EXPECT_FALSE(end_state()->game_end_called);
    seconds(1);
    EXPECT_TRUE(end_state()->game_end_called);
    EXPECT_FALSE(end_state()->is_game_status);
    seconds(2);
    EXPECT_TRUE(clock->is_game_ended);
}

TEST_F(LevelTest, TimeRunningOutAfterAWinKeepsTheWin) {
    start_level(1);
    gui()->total_score_req = 8;
    gui()->add_score(8);  // won, no bonus seconds
    ASSERT_TRUE(end_state()->is_game_status);
    // The clock reaches zero while the end notice is on its way.
    gui()->time_remain = -0.2f;
    gui()->update_time_gui();
    seconds(1.6);
    ASSERT_TRUE(gui()->is_game_ended);
    EXPECT_TRUE(gui()->game_status);

    // The other way round: time runs out first, then a hit in flight reaches the score.
    start_level(1);
    gui()->time_script->add_time(-59);
    for (int i = 0; i < 180 && !end_state()->game_end_called; ++i) frames(1);
    ASSERT_TRUE(end_state()->game_end_called);
    EXPECT_FALSE(end_state()->is_game_status);
    gui()->add_score(30);
    seconds(1.55);
    ASSERT_TRUE(gui()->is_game_ended);
    EXPECT_TRUE(gui()->game_status);
}

TEST_F(LevelTest, HealthAndArmourFromTotalDamage) {
    struct Case {
        int damage, health, armour;
    };
    start_level(1);
    for (const Case& c : {Case{-30, 100, 30}, Case{130, 0, 0}, Case{40, 60, 0}, Case{0, 100, 0}}) {
        SCOPED_TRACE(c.damage);
        engine::world().send(world.find_with_tag("ingamegui"), "health_changes", c.damage);
        EXPECT_EQ(gui()->player_health, c.health);
        EXPECT_EQ(gui()->shield_value, c.armour);
        EXPECT_EQ(text("Hud/Health"), std::to_string(c.health));
    }
}

TEST_F(LevelTest, ItemButtonsWithoutItemsOpenTheStore) {
    start_level(1);
    gui()->set_items_gui_values(0, 2, 1);
    EXPECT_EQ(text("Hud/AirStrikes"), "0");
    EXPECT_EQ(text("Hud/MedicKits"), "2");
    gui()->medi_kit_pressed();  // no item controller in this scene: the kit button still goes
    EXPECT_FALSE(active("Hud/MedicKit"));
    EXPECT_TRUE(active("Hud"));
    engine::clear_log();
    gui()->air_strike_pressed();
    EXPECT_TRUE(active("Store"));
    EXPECT_FALSE(active("Hud"));
    // The store has no receiver here: the plain message logs and the button carries on.
    EXPECT_EQ(errors(), 1u);
}

TEST_F(LevelTest, PauseThenRestartReloadsWithTimeRunning) {
    start_level(1);
    const uint64_t old_gui = gui()->serial();
    gui()->paused_btn_pressed();
    EXPECT_EQ(time_scale(), 0);
    gui()->restart_btn_pressed();
    EXPECT_EQ(time_scale(), 1);
    EXPECT_TRUE(active("Loading"));
    EXPECT_FALSE(active("Hud"));  // hidden by the loading screen
    for (int i = 0; i < 200 && gui()->serial() == old_gui; ++i) frames(1);
    EXPECT_NE(gui()->serial(), old_gui);
    EXPECT_EQ(world.scenes().active_scene(), "level");
}

TEST_F(LevelTest, NextGoesToTheMenuWithTheFollowingLevel) {
    start_level(2);
    game::GameManager1::make_weapon_selection = false;
    gui()->paused_btn_pressed();
    gui()->next_button_pressed();
    EXPECT_EQ(time_scale(), 1);
    EXPECT_EQ(game::GameManager::level_no, 3);
    EXPECT_EQ(gui()->level_no, 3);
    EXPECT_TRUE(game::GameManager1::make_weapon_selection);
    for (int i = 0; i < 200 && world.scenes().active_scene() != "main_menu"; ++i) frames(1);
    EXPECT_EQ(world.scenes().active_scene(), "main_menu");
    game::GameManager1::make_weapon_selection = false;
}

TEST_F(LevelTest, LeavingABattleResetsTheTurnCounter) {
    start_level(1);
    game::InGameGUI::remain_round = 3;
    gui()->paused_btn_pressed();
    gui()->battle_play_again();
    EXPECT_EQ(time_scale(), 1);
    EXPECT_EQ(game::InGameGUI::remain_round, 0);
    EXPECT_EQ(game::game_data::Instance()->gameMode, 1);
    game::InGameGUI::remain_round = 2;
    gui()->leave_btn_pressed();
    EXPECT_EQ(game::InGameGUI::remain_round, 0);
}

}  // namespace test
