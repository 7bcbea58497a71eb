/*
 * Keeps a level's running counters, judges after each shot whether it is won or lost, and runs the
 * HUD, its buttons and the result. on_start copies the goals from the level definition, then
 * bullet_shooted and add_score change the counters and the checks pass a verdict to GameManager
 * through end_level. Outside battles GameManager answers after a delay with game_is_ended, which
 * leads to calculate_scores, the payout and the result panel. Coins, items and unlocked levels are
 * kept in the preferences, and the buttons that leave the scene hand over to the loading object.
 */
#include "game/level/InGameGUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/ads/ad_routines.h"
#include "game/core/names.h"
#include "game/core/saturating.h"
#include "game/core/script_support.h"
#include "game/enemies/store_item_controller.h"
#include "game/golden/golden_effect_controller.h"
#include "game/level/GameManager.h"
#include "game/level/array_start_pos.h"
#include "game/level/level_success.h"
#include "game/level/level_support.h"
#include "game/level/time_controller.h"
#include "game/progress/GameManager1.h"
#include "game/progress/game_data.h"
#include "game/progress/menu_support.h"
#include "game/progress/shop_support.h"
#include "game/promo/level_complete_analytics.h"
#include "game/promo/level_rate_share.h"
#include "game/voice/interactive_sound_player.h"

namespace game {

namespace {

using level::show_text;

// Item rewards handed out the first time the highest unlocked level is beaten.
struct Milestone {
    int unlocked, medic_kits, air_strikes;
};
// A row applies only when its first number equals the unlocked level exactly: 5 gives one medic
// kit and two air strikes, 6 gives nothing.
constexpr Milestone kMilestones[] = {{1, 1, 1},  {5, 1, 2},  {13, 1, 2},
                                     {22, 2, 1}, {31, 1, 3}, {45, 1, 1}};

// What a good shot earns, best first: the first row the shot's points reach applies.
struct ShotBonus {
    int points, bullets;
    float seconds;
    int bonus;  // toward the level's bonus-bullets goal
};
// The order matters, as the search stops at the first match. A 10 earns one bullet, 3 seconds and
// 2 bonus points, a 9 earns 4 seconds and 1 bonus point but no bullet, and an 8 earns nothing.
constexpr ShotBonus kShotBonuses[] = {{11, 2, 5, 3}, {10, 1, 3, 2}, {9, 0, 4, 1}};

// Null when the node is gone or has no such script; the callers then skip the item action.
store_item_controller* item_controller(const engine::NodeRef& node) {
    engine::SceneNode* n = node.get();
    return n ? n->get_script<store_item_controller>() : nullptr;
}

}  // namespace

void InGameGUI::on_create() {
    Mode = 0;
    // Counterpart of leave_btn_pressed, which switches the battle's turn manager off.
    enable_scripts(tagged(tags::AI_Manager), scripts::guided_golden_shot_AI, true);
    player_health = 100;
}

void InGameGUI::on_start() {
    // A clock already assigned by the scene is kept; the search is only for an empty reference.
    if (!time_script) time_script = engine::world().find_script<time_controller>();
    level_no = GameManager::level_no;
    store_item_obj = tagged(tags::store_item_controller);
    ads_obj = tagged(tags::ads_obj);
    // Firing stays locked until permit_to_fire has run.
    can_fire = false;
    auto& prefs = engine::prefs();
    // Gives the preference a first value without touching one that is already stored.
    if (!prefs.has(keys::video_watched)) prefs.set(keys::video_watched, 0);
    // Full health, unless the player's health has already reported (armour) this frame.
    if (!health_reported_) health_changes(0);
    // The manager has to be on this same node. Without it end_level does nothing and the level
    // gets no verdict.
    game_manager = node().get_script<GameManager>();
    if (engine::SceneNode* env = tagged(tags::env)) pos_script = env->get_script<array_start_pos>();
    // Goals and limits come from the definition, progress restarts at 0 and the bullets start
    // full. Without a definition the counters keep the values they had.
    if (const array_start_pos* def = pos_script.get()) {
        total_score_req = def->require_score;
        current_score = 0;
        total_bullets = def->total_bullets;
        bullet_remaining = def->total_bullets;
        add_bullets = 0;
        req_add_bullets = def->save_bullets;
        current_more_than = 0;
        req_more_than = def->more_than_rings;
        see_more_than_this = def->more_than_value;
        time_remain = def->total_time;
        total_round = def->number_of_rounds;
    } else {
        engine::log_warning("InGameGUI: the level has no definition (no node tagged \"env\")");
    }
    update_gui();
}

// ---- Level flow -------------------------------------------------------------------------

void InGameGUI::bullet_shooted() {
    // This flag rises when the end notice arrives, not when the verdict falls, so a shot in
    // between is still counted.
    if (is_game_ended) return;
    bullet_remaining = saturating_sub(bullet_remaining, 1);
    if (bullet_remaining <= 0) set_active(shoot_btn, false);
    // Looking 0.3 s later rather than at once means that a target removed by this shot within that
    // time is no longer found.
    invoke(calls::check_targets_remain, 0.3);
    update_gui();
}

void InGameGUI::add_score(int points) {
    if (is_game_ended) return;
    if (engine::SceneNode* popup = score_text_obj.get()) {
        // Activated first, so the popup is live when the message with the points reaches it.
        popup->set_active(true);
        engine::world().send(popup, msg::set_text, points);
    }
    current_score = saturating_add(current_score, points);
    // Counts shots at or above the level's own threshold, a goal separate from the total score.
    if (points >= see_more_than_this) current_more_than = saturating_add(current_more_than, 1);

    // Only one row is applied. For 10 points the first row (11) is passed over, the second adds
    // its bullet, time and bonus, and the break keeps the 9 row from adding more.
    for (const ShotBonus& b : kShotBonuses) {
        if (points < b.points) continue;
        bullet_remaining = saturating_add(bullet_remaining, b.bullets);
        if (time_controller* clock = time_script.get()) clock->add_time(b.seconds);
        add_bullets = saturating_add(add_bullets, b.bonus);
        // The bullet text appears only when the row grants bullets, so a 9 shows just the time
        // text.
        if (b.bullets > 0) start_task(&InGameGUI::show_bullet_add_text);
        set_active(time_add_text_obj, true);
        break;
    }
    // Must come after the bonus. If the last bullet scores 10, the count goes from 0 back to 1,
    // and the level goes on instead of ending for lack of bullets.
    check_game_condition();
    update_gui();
}

engine::Task InGameGUI::show_bullet_add_text() {
    // Holds the bullet text back so that it follows the time text instead of appearing with it.
    co_await engine::wait_seconds(0.3);
    set_active(bullet_add_text_obj, true);
}

void InGameGUI::check_game_condition() {
    const int bullets = bullet_remaining;
    // With 25 points missing and 2 bullets left, 25 / 10 = 2 reaches the bullet count and the
    // remainder is 5, so the level is lost. With 20 missing the remainder is 0 and two tens can
    // still do it. Once the goal is passed the value is negative, its remainder is never 1 or
    // more, and this test cannot report a loss.
    const int missing = saturating_sub(total_score_req, current_score);
    // Even ten points from every bullet left cannot make up the shortfall.
    if (missing / 10 >= bullets && missing % 10 >= 1) end_level(false);
    // With no bullets left the score decides either way.
    if (bullet_remaining <= 0) end_level(current_score >= total_score_req);
    // Reaching the goal wins at once, even with bullets left. If an earlier test has also fired,
    // its verdict agrees with this one, so the status is not flipped.
    if (current_score >= total_score_req) end_level(true);
}

// No target left to hit and the goal not reached means a loss. If the goal is reached, the verdict
// is left to check_game_condition.
void InGameGUI::check_targets_remain() {
    if (engine::world().find_all_with_tag(tags::shooting_target).empty() &&
        current_score < total_score_req)
        end_level(false);
}

void InGameGUI::check_again_remaining_targets() {
    // Goes through a delayed call so that targets removed in the next 0.1 s are not counted.
    invoke(calls::check_targets_remain, 0.1);
}

void InGameGUI::end_level(bool won) {
    if (GameManager* gm = game_manager.get()) {
        // Written before the call, because call_game_end reads the status to choose the voice
        // line. A later call still writes the status, although the end itself is handled once.
        gm->is_game_status = won;
        gm->call_game_end();
    }
}

// Redraws from the fields only, so it has to be called after the counters have changed.
void InGameGUI::update_gui() {
    show_text(add_bullets_text, std::to_string(add_bullets));
    show_text(score_reqscore_text,
              std::to_string(current_score) + "/" + std::to_string(total_score_req));
    show_text(remain_bullets_text, std::to_string(bullet_remaining));
}

void InGameGUI::update_time_gui() {
    // Once the end notice has arrived, the clock text stays at its last value.
    if (is_game_ended) return;
    // The last redraw lands just below zero; it shows "00:00" rather than a negative clock.
    show_text(time_remain_text, level::clock_text(std::max(0.f, time_remain)));
    // Running out of time decides a loss only while nothing is decided: a level won in its
    // last second must not turn into a loss while the end notice is on its way.
    const GameManager* gm = game_manager.get();
    if (time_remain <= 0 && gm && !gm->game_end_called) end_level(false);
    if (time_remain <= 10)
        if (engine::Text* t = time_remain_text.get()) t->color = glm::vec4(1, 0, 0, 1);
}

void InGameGUI::game_is_ended(bool status) {
    if (is_game_ended) return;
    is_game_ended = true;
    // Delayed calls count game time, so normal speed is restored before the 0.2 s call below is
    // scheduled.
    engine::game_time().set_time_scale(1);
    // calculate_scores branches on this field, so it has to be set first.
    game_status = status;
    calculate_scores();
    invoke(calls::make_game_end_mode, 0.2);
}

void InGameGUI::make_game_end_mode() {
    // Mode is 0 during play, 1 while paused and 2 once the level is over.
    Mode = 2;
}

// Started from outside this class; it lifts the lock set in on_start after a short wait.
engine::Task InGameGUI::permit_to_fire() {
    co_await engine::wait_seconds(0.3);
    can_fire = true;
}

// ---- HUD and buttons --------------------------------------------------------------------

void InGameGUI::health_changes(int total_damage) {
    // Tells on_start that a real value has arrived. Without it, on_start would call this again
    // with 0 damage and wipe out armour reported earlier in the frame.
    health_reported_ = true;
    // Negative damage stands for armour: -30 gives 130, shown as 100 health and 30 armour. Damage
    // of 140 gives -40, which is raised to 0.
    int health = saturating_sub(100, total_damage);
    shield_value = 0;
    if (health > 100) {
        shield_value = health - 100;
        health = 100;
    } else if (health < 0) {
        health = 0;
    }
    player_health = health;
    show_text(health_value_count, std::to_string(health));
    show_text(
        shield_value_text,
        shield_value > 0 ? "+" + std::to_string(shield_value) + " " + translated("ARMOUR") : "");
}

// The counts kept here decide whether the item buttons use an item or open the store, so they must
// be refreshed whenever the stock changes. Shields are stored but have no text here.
void InGameGUI::set_items_gui_values(int air_strike_value, int medic_pack_value,
                                     int shield_count_value) {
    total_air_strikes = air_strike_value;
    total_medic_packs = medic_pack_value;
    total_shields = shield_count_value;
    show_text(air_strike_count, std::to_string(air_strike_value));
    show_text(medi_kit_count, std::to_string(medic_pack_value));
}

void InGameGUI::WindUpdateParameters(float angle, float intensity) {
    set_active(wind_panel, true);
    // The arrow turns about its z axis only, in the plane of the HUD.
    if (engine::SceneNode* arrow = wind_arrow.get())
        arrow->transform().set_local_euler({0, 0, angle});
    if (engine::Image* bar = wind_strength_bar.get()) bar->set_fill_amount(intensity);
    // The intensity is a fraction: 0.35 fills the bar to 35 percent and is shown as "35%".
    show_text(wind_strength_text, std::to_string(std::lround(intensity * 100)) + "%");
}

void InGameGUI::paused_btn_pressed() {
    Show_Banner();
    show_ad_without_date_checker("");
    set_active(ingame_penel, false);
    set_active(pause_panel, true);
    // Zero stops game time, and with it the delayed calls, until resume_pressed or one of the
    // leaving buttons sets it back to 1.
    engine::game_time().set_time_scale(0);
    Mode = 1;
}

// Reverses the pause: banner away, time running, play mode, and the two panels swapped back.
void InGameGUI::resume_pressed() {
    Hide_Banner();
    engine::game_time().set_time_scale(1);
    Mode = 0;
    set_active(ingame_penel, true);
    set_active(pause_panel, false);
}

void InGameGUI::leave_with(const engine::MessageName& message, const engine::Value& arg) {
    // The loading object must be active before it gets the message that starts the load. If the
    // reference is empty nothing is sent and the scene stays.
    set_active(loading_obj, true);
    if (engine::SceneNode* loading = loading_obj.get()) engine::world().send(loading, message, arg);
}

void InGameGUI::play_click() {
    engine::SceneNode* voice = tagged(tags::interactive_sound);
    // A missing sound node or script just means no click; the button's action goes on.
    if (auto* player = voice ? voice->get_script<interactive_sound_player>() : nullptr)
        player->click_sound();
}

void InGameGUI::restart_btn_pressed() {
    // The pause panel leaves the time scale at 0, so each button that leaves the scene sets it to
    // 1 first.
    engine::game_time().set_time_scale(1);
    golden_effect_controller::current_score = 0;
    // This message carries no scene name, unlike start_loading, which is given the one to open.
    leave_with(msg::start_loading_loaded);
}

void InGameGUI::home_btn_pressed() {
    engine::game_time().set_time_scale(1);
    leave_with(msg::start_loading, std::string(scenes::main_menu));
}

void InGameGUI::next_button_pressed() {
    engine::game_time().set_time_scale(1);
    level_no = saturating_add(level_no, 1);
    // The static is what the next level's on_start reads; the field above is only this instance's
    // copy.
    GameManager::level_no = saturating_add(GameManager::level_no, 1);
    // Left for the main menu, which is loaded next.
    GameManager1::make_weapon_selection = true;
    leave_with(msg::start_loading, std::string(scenes::main_menu));
}

void InGameGUI::leave_btn_pressed() {
    engine::game_time().set_time_scale(1);
    // Disabling the turn manager also ends a bot shot in progress through its on_disable.
    enable_scripts(tagged(tags::AI_Manager), scripts::guided_golden_shot_AI, false);
    set_static(statics::MouseLook_AI_is_over, true);
    play_click();
    // With the count back at 0 the next battle starts from its first turn, where the old records
    // are cleared.
    remain_round = 0;
    leave_with(msg::start_loading, std::string(scenes::main_menu));
}

void InGameGUI::battle_play_again() {
    engine::game_time().set_time_scale(1);
    play_click();
    golden_effect_controller::current_score = 0;
    // Mode 1 and a zero count together make the reloaded scene a new battle: the turn manager
    // clears both sides when the count is at most 1.
    game_data::Instance()->gameMode = 1;
    remain_round = 0;
    leave_with(msg::start_loading_loaded);
}

void InGameGUI::start_play() {
    engine::game_time().set_time_scale(1);
    // Reloads the current scene directly, without the loading object.
    engine::world().scenes().reload();
}

void InGameGUI::open_store_from(const engine::NodeRef& panel) {
    set_active(store_panel, true);
    if (engine::SceneNode* store = store_panel.get())
        engine::world().send(store, msg::set_prev_panel, panel);
    set_active(panel, false);
}

// Relies on the count last given to set_items_gui_values; with none in stock the same button leads
// to the store.
void InGameGUI::air_strike_pressed() {
    if (total_air_strikes > 0) {
        if (store_item_controller* items = item_controller(store_item_obj))
            items->bombard_enemies();
    } else {
        open_store_from(ingame_penel);
    }
}

void InGameGUI::medi_kit_pressed() {
    if (total_medic_packs > 0) {
        if (store_item_controller* items = item_controller(store_item_obj)) items->use_medic_kit();
        // The button is put away after one use of a kit.
        set_active(medic_kit_btn, false);
    } else {
        open_store_from(ingame_penel);
    }
}

void InGameGUI::buy_button_pressed() {
    // The fail panel is handed over as the panel that the store was opened from.
    open_store_from(level_fail_panel);
}

void InGameGUI::refresh_values() {
    if (store_item_controller* items = item_controller(store_item_obj))
        items->calculate_variable_values();
}

void InGameGUI::reward_okay_pressed() {
    set_active(reward_panel, false);
}
void InGameGUI::added_coins_panel_ok_button() {
    set_active(added_coins_panel, false);
}
void InGameGUI::open_nec_panel() {
    set_active(nec_panel, true);
}

// ---- Result -----------------------------------------------------------------------------

void InGameGUI::calculate_scores() {
    Hide_Banner();
    // Stays 0 after a loss, so a loss pays nothing.
    total_coins = 0;
    auto& prefs = engine::prefs();
    if (!game_status) {
        Show_Banner();
        set_active(ingame_penel, false);
        set_active(pause_panel, false);
        set_active(level_fail_panel, true);
    } else {
        // Half the sum of score, good shots, twice the bonus bullets and the seconds left: 87 + 3
        // + 2 * 5 + 20 = 120 gives 60 coins, and 121 gives 60 too because the division drops the
        // half. The sum is formed in 64 bits so that large counters cannot overflow before it is
        // cut back to int.
        total_coins = saturate_to_int((int64_t{current_score} + current_more_than +
                                       2 * int64_t{add_bullets} + saturating_int(time_remain)) /
                                      2);
        coins_total = total_coins;
        // Paid into the stored total right away, before any panel or animation.
        prefs.set(keys::total_coins, saturating_add(prefs.get(keys::total_coins), total_coins));

        set_active(level_success_panel, true);
        engine::SceneNode* won_panel = level_success_panel.get();
        level_success* panel = won_panel ? won_panel->get_script<level_success>() : nullptr;
        // Without a panel script no tick animation runs, so nothing would ever set the flag
        // again and the item reward would wait for good.
        if (panel) level_success::is_effect_completed = false;

        // The store's first-start value; a level scene started on its own reads it too.
        const int unlocked = prefs.get_int(keys::levels_unlocked.name, 1);
        // Only a win on the highest unlocked level, or beyond it, unlocks the next one and can
        // bring an item reward. Replaying an earlier level pays coins alone.
        if (level_no >= unlocked) {
            // This inner panel is the scene node and hides the outer variable of the same name,
            // which is the level_success script.
            engine::SceneNode* panel = level_success_panel.get();
            if (auto* report = panel ? panel->get_script<level_complete_analytics>() : nullptr)
                report->push_level_complete_data(level_no);
            for (const Milestone& m : kMilestones)
                if (m.unlocked == unlocked)
                    start_task(&InGameGUI::show_reward, m.medic_kits, m.air_strikes);
            // Goes up by one from the stored value. With 5 unlocked, beating level 5 starts the 5
            // row's reward and stores 6.
            prefs.set(keys::levels_unlocked, saturating_add(unlocked, 1));
        }
        set_active(ingame_penel, false);
        set_active(pause_panel, false);

        const array_start_pos* def = pos_script.get();
        if (panel) {
            // The four goals in order: score, number of good shots, bonus bullets and time left.
            // Without a level definition the time goal counts as missed.
            panel->set_game_values(
                current_score >= total_score_req, current_more_than >= req_more_than,
                add_bullets >= req_add_bullets, def && time_remain >= def->star_time, current_score,
                total_coins);
        }
        // The rating prompt step lives with the rating panels; absent, nothing happens.
        if (auto* rating = engine::world().find_script<level_rate_share>())
            rating->oprn_rate_check();
    }
    // Reached after a win and after a loss alike.
    show_ad_without_date_checker("facebook");
}

engine::Task InGameGUI::show_reward(int medi_kit_rewarded, int air_strike_rewarded) {
    while (!level_success::is_effect_completed) co_await engine::next_frame();
    // The items are added to the stock only now, after the success panel's animation has finished,
    // and are then shown. calculate_scores lowers the flag before starting this task if there is a
    // panel script, so a value left from an earlier level does not end the wait.
    auto& prefs = engine::prefs();
    prefs.set(keys::medic_pack_count,
              saturating_add(prefs.get(keys::medic_pack_count), medi_kit_rewarded));
    prefs.set(keys::air_strike_count,
              saturating_add(prefs.get(keys::air_strike_count), air_strike_rewarded));
    set_active(reward_panel, true);
    show_text(item_1_reward, std::to_string(medi_kit_rewarded));
    show_text(item_2_reward, std::to_string(air_strike_rewarded));
}

void InGameGUI::coins_increased() {
    shop::redraw_counters();
}

void InGameGUI::reward_video_add_coins() {
    auto& prefs = engine::prefs();
    // The first payment was made in calculate_scores, so the same amount is added once more and
    // only then doubled for display: 60 paid before, 60 added here, 120 shown. Doubling first
    // would add 120.
    prefs.set(keys::total_coins, saturating_add(prefs.get(keys::total_coins), total_coins));
    set_active(doubled_panel, true);
    total_coins = saturating_mul(total_coins, 2);
    show_text(double_coins_text, std::to_string(total_coins));
    show_text(game_end_total_coins, std::to_string(total_coins));
}

// ---- Ads --------------------------------------------------------------------------------

void InGameGUI::Show_Banner() {
    // This and the next three methods only pass the call on to the ads functions; as members they
    // can be registered by name below.
    ads::Show_Banner();
}

void InGameGUI::Hide_Banner() {
    ads::Hide_Banner();
}

void InGameGUI::show_ad_without_date_checker(const std::string& ad_is) {
    ads::show_ad_without_date_checker(ad_is);
}

void InGameGUI::show_ad_with_date_checker(const std::string& ad_is) {
    ads::show_ad_with_date_checker(ad_is);
}

void InGameGUI::remove_ads() {
    ads::remove_ads(ads_obj, ads_node_looked_up_);
}

}  // namespace game

using game::InGameGUI;
// The names in quotes are kept apart from the C++ identifiers. Internal state such as
// health_reported_ is left out, and so are helpers such as end_level and leave_with, which are
// called from C++.
ENGINE_REGISTER(InGameGUI, engine::NodeScript) {
    // The goals and counters in this group are overwritten by on_start when the level has a
    // definition, so values set beforehand matter only without one.
    r.field("total_score_req", &InGameGUI::total_score_req);
    r.field("current_score", &InGameGUI::current_score);
    r.field("total_bullets", &InGameGUI::total_bullets);
    r.field("bullet_remaining", &InGameGUI::bullet_remaining);
    r.field("add_bullets", &InGameGUI::add_bullets);
    r.field("req_add_bullets", &InGameGUI::req_add_bullets);
    r.field("current_more_than", &InGameGUI::current_more_than);
    r.field("req_more_than", &InGameGUI::req_more_than);
    r.field("see_more_than_this", &InGameGUI::see_more_than_this);
    r.field("time_remain", &InGameGUI::time_remain);
    r.field("total_round", &InGameGUI::total_round);
    r.field("level_no", &InGameGUI::level_no);
    r.field("Mode", &InGameGUI::Mode);
    r.field("can_fire", &InGameGUI::can_fire);
    r.field("is_game_ended", &InGameGUI::is_game_ended);
    r.field("game_status", &InGameGUI::game_status);

    r.field("score_reqscore_text", &InGameGUI::score_reqscore_text);
    r.field("remain_bullets_text", &InGameGUI::remain_bullets_text);
    r.field("add_bullets_text", &InGameGUI::add_bullets_text);
    r.field("time_remain_text", &InGameGUI::time_remain_text);
    r.field("health_value_count", &InGameGUI::health_value_count);
    r.field("shield_value_text", &InGameGUI::shield_value_text);
    r.field("air_strike_count", &InGameGUI::air_strike_count);
    r.field("medi_kit_count", &InGameGUI::medi_kit_count);
    r.field("shoot_btn", &InGameGUI::shoot_btn);
    r.field("medic_kit_btn", &InGameGUI::medic_kit_btn);
    r.field("score_text_obj", &InGameGUI::score_text_obj);
    r.field("time_add_text_obj", &InGameGUI::time_add_text_obj);
    r.field("bullet_add_text_obj", &InGameGUI::bullet_add_text_obj);
    r.field("ingame_penel", &InGameGUI::ingame_penel);
    r.field("pause_panel", &InGameGUI::pause_panel);
    r.field("store_panel", &InGameGUI::store_panel);
    r.field("nec_panel", &InGameGUI::nec_panel);
    r.field("reward_panel", &InGameGUI::reward_panel);
    r.field("added_coins_panel", &InGameGUI::added_coins_panel);
    r.field("level_success_panel", &InGameGUI::level_success_panel);
    r.field("level_fail_panel", &InGameGUI::level_fail_panel);
    r.field("doubled_panel", &InGameGUI::doubled_panel);
    r.field("loading_obj", &InGameGUI::loading_obj);
    r.field("wind_panel", &InGameGUI::wind_panel);
    r.field("wind_arrow", &InGameGUI::wind_arrow);
    r.field("wind_strength_bar", &InGameGUI::wind_strength_bar);
    r.field("wind_strength_text", &InGameGUI::wind_strength_text);

    r.field("total_air_strikes", &InGameGUI::total_air_strikes);
    r.field("total_medic_packs", &InGameGUI::total_medic_packs);
    r.field("total_shields", &InGameGUI::total_shields);
    r.field("player_health", &InGameGUI::player_health);
    r.field("shield_value", &InGameGUI::shield_value);
    // Registered as a static because the turn count has to outlive the scene reloads between
    // turns.
    r.static_value("remain_round", &InGameGUI::remain_round);
    r.static_value("is_opponent_round", &InGameGUI::is_opponent_round);
    r.static_value("is_player_shoot", &InGameGUI::is_player_shoot);
    r.field("playerRoundScore", &InGameGUI::playerRoundScore);
    r.field("aiRoundScore", &InGameGUI::aiRoundScore);
    r.field("rocket_remaining", &InGameGUI::rocket_remaining);
    r.field("red_cross_hair", &InGameGUI::red_cross_hair);
    r.field("should_show_crosshair", &InGameGUI::should_show_crosshair);

    r.field("total_coins", &InGameGUI::total_coins);
    // A static copy of the last win's payout, while total_coins belongs to the instance and is
    // doubled by reward_video_add_coins.
    r.static_value("coins_total", &InGameGUI::coins_total);
    r.field("double_coins_text", &InGameGUI::double_coins_text);
    r.field("game_end_total_coins", &InGameGUI::game_end_total_coins);
    r.field("item_1_reward", &InGameGUI::item_1_reward);
    r.field("item_2_reward", &InGameGUI::item_2_reward);
    r.field("time_script", &InGameGUI::time_script);
    r.field("game_manager", &InGameGUI::game_manager);
    r.field("pos_script", &InGameGUI::pos_script);
    r.field("store_item_obj", &InGameGUI::store_item_obj);
    r.field("ads_obj", &InGameGUI::ads_obj);

    // check_targets_remain and make_game_end_mode are run through delayed calls in this file, the
    // others directly or from outside.
    r.method<&InGameGUI::bullet_shooted>("bullet_shooted");
    r.method<&InGameGUI::add_score>("add_score");
    r.method<&InGameGUI::check_game_condition>("check_game_condition");
    r.method<&InGameGUI::check_targets_remain>("check_targets_remain");
    r.method<&InGameGUI::check_again_remaining_targets>("check_again_remaining_targets");
    r.method<&InGameGUI::update_gui>("update_gui");
    r.method<&InGameGUI::update_time_gui>("update_time_gui");
    r.method<&InGameGUI::game_is_ended>("game_is_ended");
    r.method<&InGameGUI::make_game_end_mode>("make_game_end_mode");
    r.method<&InGameGUI::permit_to_fire>("permit_to_fire");
    r.method<&InGameGUI::show_bullet_add_text>("show_bullet_add_text");
    r.method<&InGameGUI::health_changes>("health_changes");
    r.method<&InGameGUI::paused_btn_pressed>("paused_btn_pressed");
    r.method<&InGameGUI::resume_pressed>("resume_pressed");
    r.method<&InGameGUI::restart_btn_pressed>("restart_btn_pressed");
    r.method<&InGameGUI::home_btn_pressed>("home_btn_pressed");
    r.method<&InGameGUI::next_button_pressed>("next_button_pressed");
    r.method<&InGameGUI::buy_button_pressed>("buy_button_pressed");
    r.method<&InGameGUI::air_strike_pressed>("air_strike_pressed");
    r.method<&InGameGUI::medi_kit_pressed>("medi_kit_pressed");
    r.method<&InGameGUI::reward_okay_pressed>("reward_okay_pressed");
    r.method<&InGameGUI::added_coins_panel_ok_button>("added_coins_panel_ok_button");
    r.method<&InGameGUI::open_nec_panel>("open_nec_panel");
    r.method<&InGameGUI::leave_btn_pressed>("leave_btn_pressed");
    r.method<&InGameGUI::battle_play_again>("battle_play_again");
    r.method<&InGameGUI::start_play>("start_play");
    r.method<&InGameGUI::refresh_values>("refresh_values");
    r.method<&InGameGUI::calculate_scores>("calculate_scores");
    r.method<&InGameGUI::reward_video_add_coins>("reward_video_add_coins");
    r.method<&InGameGUI::coins_increased>("coins_increased");
    r.method<&InGameGUI::Show_Banner>("Show_Banner");
    r.method<&InGameGUI::Hide_Banner>("Hide_Banner");
    r.method<&InGameGUI::show_ad_without_date_checker>("show_ad_without_date_checker");
    r.method<&InGameGUI::show_ad_with_date_checker>("show_ad_with_date_checker");
    r.method<&InGameGUI::remove_ads>("remove_ads");
}
