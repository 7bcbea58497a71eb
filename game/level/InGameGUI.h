#pragma once
// The level controller, on the node tagged "ingamegui": counts bullets, score, bonuses and
// high-ring shots, decides the end conditions, drives the in-level HUD, the pause panel and
// the ways out of the level, and settles the result (coins, unlocks, rewards).
#include <string>

#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class GameManager;
class array_start_pos;
class time_controller;

class InGameGUI : public engine::NodeScript {
    ENGINE_SCRIPT(InGameGUI)
  public:
    // Level counters, set from the level definition before the first frame.
    int total_score_req = 0;
    int current_score = 0;
    int total_bullets = 0;
    int bullet_remaining = 0;
    int add_bullets = 0;  // bonus count earned by good shots, compared with req_add_bullets
    int req_add_bullets = 0;
    int current_more_than = 0;
    int req_more_than = 0;
    int see_more_than_this = 0;
    float time_remain = 0;
    int total_round = 0;
    int level_no = 0;
    int Mode = 0;  // -1 briefing, 0 playing, 1 paused, 2 ended
    bool can_fire = false;
    bool is_game_ended = false;  // the end notice has arrived
    bool game_status = false;

    // HUD.
    engine::ScriptRef<engine::Text> score_reqscore_text;
    engine::ScriptRef<engine::Text> remain_bullets_text;
    engine::ScriptRef<engine::Text> add_bullets_text;
    engine::ScriptRef<engine::Text> time_remain_text;
    engine::ScriptRef<engine::Text> health_value_count;
    engine::ScriptRef<engine::Text> shield_value_text;  // armour left, empty without armour
    engine::ScriptRef<engine::Text> air_strike_count;
    engine::ScriptRef<engine::Text> medi_kit_count;
    engine::NodeRef shoot_btn;
    engine::NodeRef medic_kit_btn;
    engine::NodeRef score_text_obj;
    engine::NodeRef time_add_text_obj;
    engine::NodeRef bullet_add_text_obj;
    // Wind display: shown on the first wind report; the arrow turns by the wind's angle
    // (counter-clockwise from up), the bar and the figure give its strength.
    engine::NodeRef wind_panel;
    engine::NodeRef wind_arrow;
    engine::ScriptRef<engine::Image> wind_strength_bar;
    engine::ScriptRef<engine::Text> wind_strength_text;

    // Panels.
    engine::NodeRef ingame_penel;
    engine::NodeRef pause_panel;
    engine::NodeRef store_panel;
    engine::NodeRef nec_panel;
    engine::NodeRef reward_panel;
    engine::NodeRef added_coins_panel;
    engine::NodeRef level_success_panel;
    engine::NodeRef level_fail_panel;
    engine::NodeRef doubled_panel;
    engine::NodeRef loading_obj;

    // Items and health.
    int total_air_strikes = 0;
    int total_medic_packs = 0;
    int total_shields = 0;
    int player_health = 100;
    int shield_value = 0;

    // Battle turns (process-wide counters survive the reload of the level scene).
    static inline int remain_round = 0;
    static inline bool is_opponent_round = false;
    static inline bool is_player_shoot = false;
    int playerRoundScore = 0;
    int aiRoundScore = 0;

    // Launcher weapons of the player rig write these.
    int rocket_remaining = 0;
    bool red_cross_hair = false;
    bool should_show_crosshair = false;

    // Result.
    int total_coins = 0;
    static inline int coins_total = 0;
    engine::ScriptRef<engine::Text> double_coins_text;
    engine::ScriptRef<engine::Text> game_end_total_coins;
    engine::ScriptRef<engine::Text> item_1_reward;
    engine::ScriptRef<engine::Text> item_2_reward;

    // Found at set-up (the clock also hands itself over when its node comes alive).
    engine::ScriptRef<time_controller> time_script;
    engine::ScriptRef<GameManager> game_manager;
    engine::ScriptRef<array_start_pos> pos_script;
    engine::NodeRef store_item_obj;
    engine::NodeRef ads_obj;

    // Level flow.
    void bullet_shooted();
    void add_score(int points);
    void check_game_condition();
    void check_targets_remain();
    void check_again_remaining_targets();
    void update_gui();
    void update_time_gui();
    void game_is_ended(bool status);
    void make_game_end_mode();
    engine::Task permit_to_fire();
    engine::Task show_bullet_add_text();

    // HUD and buttons.
    void health_changes(int total_damage);
    void set_items_gui_values(int air_strike_value, int medic_pack_value, int shield_count_value);
    void WindUpdateParameters(float angle, float intensity);
    void paused_btn_pressed();
    void resume_pressed();
    void restart_btn_pressed();
    void home_btn_pressed();
    void next_button_pressed();
    void buy_button_pressed();
    void air_strike_pressed();
    void medi_kit_pressed();
    void reward_okay_pressed();
    void added_coins_panel_ok_button();
    void open_nec_panel();
    void leave_btn_pressed();
    void battle_play_again();
    void start_play();
    void refresh_values();

    // Result.
    void calculate_scores();
    engine::Task show_reward(int medi_kit_rewarded, int air_strike_rewarded);
    void reward_video_add_coins();
    // Coins bought from the store over the level: its counters show the new balance.
    void coins_increased();

    // Ad requests, through the ad mediation manager when it exists.
    void Show_Banner();
    void Hide_Banner();
    void show_ad_without_date_checker(const std::string& ad_is);
    void show_ad_with_date_checker(const std::string& ad_is);
    void remove_ads();

  protected:
    void on_create() override;
    void on_start() override;

  private:
    void end_level(bool won);
    void leave_with(const engine::MessageName& message, const engine::Value& arg = {});
    void open_store_from(const engine::NodeRef& panel);
    void play_click();
    bool ads_node_looked_up_ = false;
    bool health_reported_ = false;
};

}  // namespace game
