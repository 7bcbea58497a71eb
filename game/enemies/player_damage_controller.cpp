/*
 * Keeps damage as a running total and uses can_damage as the gate for hits. on_start spends the
 * selected armour and sets the starting total. make_damage adds a hit, shuts the gate, shows the
 * overlay and starts the healed task, which opens the gate again after healed_time; meanwhile
 * on_update fades the overlay. The total goes to the HUD through report, which needs gui_obj to be
 * set first.
 */
#include "game/enemies/player_damage_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/saturating.h"
#include "game/core/script_support.h"
#include "game/enemies/fire_support.h"
#include "game/level/GameManager.h"
#include "game/rifle/MouseLook.h"

namespace game {

namespace {
constexpr float kFlashFade = 0.05f;  // share of the flash's strength lost per frame
constexpr float kPausedScale = 0.1f;
}  // namespace

float player_damage_controller::healed_time_for(int level) {
    // Level 4 gives 1.0 s; from level 18 on the result stays at 0.3 s.
    return std::clamp(1.2f - 0.05f * static_cast<float>(level), 0.3f, 1.2f);
}

float player_damage_controller::starting_damage(int armour) {
    // Armour 0 starts at -100 and armour 2 at -140, so with death at 100 they absorb 200 and 240
    // points in all.
    return armour == -1 ? 0.0f : -(20.0f * static_cast<float>(armour) + 100.0f);
}

void player_damage_controller::on_start() {
    engine::PrefStore& prefs = engine::prefs();
    // When no choice is stored the default is 0, which means armour 0 is worn, not that there is
    // none.
    const int armour = prefs.get_int("armour_selected", 0);
    overall_damage = starting_damage(armour);
    if (armour != -1) {
        // The armour serves one level only.
        const std::string count_key = "shield_" + std::to_string(armour);
        prefs.set_int(count_key, std::max(0, saturating_sub(prefs.get_int(count_key, 0), 1)));
        prefs.set_int("armour_selected", -1);
    }
    can_damage = true;
    if (engine::Image* overlay = damage_shower_texture.get()) {
        show_overlay(false);
        // The overlay's own colour is kept because set_overlay_alpha rebuilds the whole colour
        // from r, g and b.
        r = overlay->color.x;
        g = overlay->color.y;
        b = overlay->color.z;
    }
    gui_obj = tagged(tags::ingamegui);
    level_no = GameManager::level_no;
    healed_time = healed_time_for(level_no);
    report();
}

void player_damage_controller::on_update() {
    engine::Image* overlay = damage_shower_texture.get();
    if (!overlay) return;
    // A flash would otherwise stay on screen while the game is paused or nearly stopped.
    if (engine::game_time().time_scale() < kPausedScale && overlay->color.w > 0)
        set_overlay_alpha(0);
    // Each frame keeps 95% of the alpha: 1, 0.95, 0.9025 and so on. The fade therefore depends on
    // the number of frames, not on time.
    if (!can_damage && !is_player_dead)
        set_overlay_alpha(overlay->color.w + (0 - overlay->color.w) * kFlashFade);
}

void player_damage_controller::make_damage(float amount) {
    // A strong hit reopens the gate for itself. The pending healed task must be stopped first, or
    // it would end the new invulnerable window too early.
    if (amount >= kStrongHit) {
        stop_task(calls::healed);
        can_damage = true;
        show_overlay(false);
        set_overlay_alpha(1);
    }
    if (!can_damage || is_player_dead) return;
    can_damage = false;
    overall_damage += amount;
    if (overall_damage >= kDeadly) {
        is_player_dead = true;
        show_overlay(false);
        if (engine::SceneNode* gui = tagged(tags::ingamegui))
            engine::world().send(gui, msg::player_dead);
        enemies::tell_main_camera(msg::play_player_killed_sound);
    }
    show_overlay(true);
    // Also runs for the deadly hit, so the HUD receives the final total.
    report();
    start_task(&player_damage_controller::healed);
}

engine::Task player_damage_controller::healed() {
    co_await engine::wait_seconds(healed_time);
    can_damage = true;
    show_overlay(false);
    // Restores full strength for the next flash, because a hit below kStrongHit does not set the
    // alpha itself.
    set_overlay_alpha(1);
}

// Leaves overall_damage as it is; only the two noise values of MouseLook change.
void player_damage_controller::use_medic_kit() {
    if (MouseLook* look = node().get_script<MouseLook>()) {
        look->noiseX = 0;
        look->noiseY = 0;
    }
}

void player_damage_controller::report() {
    // Truncation means a total of 99.9 is reported as 99, so the HUD does not get 100 while the
    // player is still alive.
    if (engine::SceneNode* gui = gui_obj.get())
        engine::world().send(gui, msg::health_changes,
                             static_cast<int>(std::trunc(overall_damage)));
}

void player_damage_controller::show_overlay(bool shown) {
    if (engine::Image* overlay = damage_shower_texture.get()) overlay->node().set_active(shown);
}

void player_damage_controller::set_overlay_alpha(float alpha) {
    if (engine::Image* overlay = damage_shower_texture.get()) overlay->color = {r, g, b, alpha};
}

}  // namespace game

using game::player_damage_controller;
ENGINE_REGISTER(player_damage_controller, engine::NodeScript) {
    r.field("overall_damage", &player_damage_controller::overall_damage);
    r.field("can_damage", &player_damage_controller::can_damage);
    r.field("is_player_dead", &player_damage_controller::is_player_dead);
    r.field("r", &player_damage_controller::r);
    r.field("g", &player_damage_controller::g);
    r.field("b", &player_damage_controller::b);
    r.field("gui_obj", &player_damage_controller::gui_obj);
    r.field("level_no", &player_damage_controller::level_no);
    r.field("healed_time", &player_damage_controller::healed_time);
    r.field("damage_shower_texture", &player_damage_controller::damage_shower_texture);
    r.method<&player_damage_controller::make_damage>("make_damage");
    r.method<&player_damage_controller::use_medic_kit>("use_medic_kit");
    r.method<&player_damage_controller::healed>("healed");
}
