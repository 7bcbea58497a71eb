/*
 * Works in two phases: on_update counts frames until the player is near enough, then passes each
 * later frame to shot_step, which spaces the shots by game time. on_start records the aim point
 * and both fire rates; choose_mode copies one of them into fire_rate, so the timing test in
 * shot_step need not know the mode. Shots go through fire, which clones the projectile and gives
 * it its target, while mode_check counts them and triggers the next toss.
 */
#include "game/enemies/enemy_weapon_controller.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/enemies/enemy_bullet_mover.h"
#include "game/enemies/fire_support.h"
#include "game/level/InGameGUI.h"

namespace game {

void enemy_weapon_controller::on_start() {
    if (engine::SceneNode* p = tagged(tags::Player)) {
        player = p->ref();
        player_pos = p->transform().position();
    }
    if (has_rocket) {
        // The configured rate has to be saved before choose_mode runs, because choose_mode
        // overwrites fire_rate with the rate of the chosen mode.
        simple_fire_rate = fire_rate;
        rocket_fire_rate = 3;
        choose_mode();
    }
    if (engine::SceneNode* gui = tagged(tags::ingamegui)) gui_script = gui->get_script<InGameGUI>();
    if (!bullet_pos)
        engine::log_warning(
            "enemy_weapon_controller on '" + node().path() +
            "': field \"bullet_pos\" names no point; firing from the weapon itself");
    if (!bullet)
        engine::log_warning("enemy_weapon_controller on '" + node().path() +
                            "': field \"bullet\" names no template; bullets are not fired");
    if (has_rocket && !rocket)
        engine::log_warning("enemy_weapon_controller on '" + node().path() +
                            "': field \"rocket\" names no template; rockets are not fired");
}

void enemy_weapon_controller::on_update() {
    const InGameGUI* gui = gui_script.get();
    // Without a GUI script, or while its Mode is not 0, the weapon neither turns, looks for the
    // player nor fires.
    if (!gui || gui->Mode != 0) return;
    // The aim point is fixed, so the weapon only turns again when it has been moved.
    if (const glm::vec3 at = transform().position(); at != faced_from_) {
        // faced_from_ starts as NaN, which equals nothing, so the first update that gets here
        // turns the weapon wherever it stands.
        enemies::face(node(), player_pos);
        faced_from_ = at;
    }
    if (can_fire) {
        shot_step();
        return;
    }
    if (++counter < kRangeCheckFrames) return;
    counter = 0;
    if (const engine::SceneNode* p = player.get()) {
        // Measured from the root of the weapon's hierarchy, not from the weapon itself, and to the
        // player's present position rather than the recorded aim point.
        const float d =
            glm::distance(p->transform().position(), node().root()->transform().position());
        // With min_distance at its default of 0 this can't succeed, since a distance is not
        // negative; can_fire must then be set in another way, such as start_firing.
        if (d < min_distance) can_fire = true;
    }
}

void enemy_weapon_controller::shot_step() {
    const float now = static_cast<float>(engine::game_time().time());
    // next_fire_time holds the time of the last shot. With a rate of 0.04 and a shot at 10.00, a
    // frame at 10.03 is skipped and one at 10.05 fires. At most one shot leaves per frame, however
    // long the frame was.
    if (!(now > next_fire_time + fire_rate)) return;
    next_fire_time = now;
    engine::Random& rnd = engine::random();
    const int i = rnd.range_int(0, 3);
    const int j = rnd.range_int(0, 3);
    // The random offset scatters shots in world x and y only.
    const glm::vec3 aim = player_pos + glm::vec3(i, j, 0);
    if (!has_rocket) {
        fire(bullet, aim);
    } else if (fire_rocket_on) {
        // Clones start with no rotation, so a rocket is turned towards its own scattered aim
        // point; bullets are left unturned.
        if (engine::SceneNode* r = fire(rocket, aim)) enemies::face(*r, aim);
        // Counted even when fire returned null, so a missing rocket template can't hold the weapon
        // in rocket mode.
        ++number_of_fire;
        mode_check(1);
    } else {
        fire(bullet, aim);
        ++number_of_fire;
        mode_check(kBurst);
        // Only the first bullet of a rocket-armed weapon sends this message; the counter is not
        // reset between bursts.
        if (bullet_counter++ == 0) enemies::tell_main_camera(msg::play_under_heavy_fire);
    }
}

// Returns null when there is no template or the clone failed, so callers must check before using
// the shot. Without a muzzle node the shot starts at the weapon's own position.
engine::SceneNode* enemy_weapon_controller::fire(const engine::TemplateRef& projectile,
                                                 const glm::vec3& aim) {
    if (!projectile) return nullptr;
    const engine::SceneNode* muzzle = bullet_pos.get();
    const glm::vec3 from = (muzzle ? *muzzle : node()).transform().position();
    engine::SceneNode* shot = engine::instantiate(projectile, from, glm::quat(1, 0, 0, 0));
    if (!shot) return nullptr;
    if (auto* mover = shot->get_script<enemy_bullet_mover>()) mover->target = aim;
    return shot;
}

// The toss may pick the same mode again, so two bursts can join into 100 bullets.
void enemy_weapon_controller::mode_check(int limit) {
    if (number_of_fire < limit) return;
    number_of_fire = 0;
    choose_mode();
}

void enemy_weapon_controller::choose_mode() {
    fire_rocket_on = engine::random().range_int(0, 1) == 1;
    // The new rate also sets the wait after the shot just fired: a burst followed by rocket mode
    // pauses 3 s before the first rocket.
    fire_rate = fire_rocket_on ? rocket_fire_rate : simple_fire_rate;
}

}  // namespace game

using game::enemy_weapon_controller;
ENGINE_REGISTER(enemy_weapon_controller, engine::NodeScript) {
    r.field("player", &enemy_weapon_controller::player);
    r.field("player_pos", &enemy_weapon_controller::player_pos);
    r.field("counter", &enemy_weapon_controller::counter);
    r.field("can_fire", &enemy_weapon_controller::can_fire);
    r.field("next_fire_time", &enemy_weapon_controller::next_fire_time);
    r.field("simple_fire_rate", &enemy_weapon_controller::simple_fire_rate);
    r.field("rocket_fire_rate", &enemy_weapon_controller::rocket_fire_rate);
    r.field("fire_rocket_on", &enemy_weapon_controller::fire_rocket_on);
    r.field("number_of_fire", &enemy_weapon_controller::number_of_fire);
    r.field("gui_script", &enemy_weapon_controller::gui_script);
    r.field("bullet_counter", &enemy_weapon_controller::bullet_counter);
    r.field("fire_rate", &enemy_weapon_controller::fire_rate);
    r.field("min_distance", &enemy_weapon_controller::min_distance);
    r.field("bullet", &enemy_weapon_controller::bullet);
    r.field("bullet_pos", &enemy_weapon_controller::bullet_pos);
    r.field("has_rocket", &enemy_weapon_controller::has_rocket);
    r.field("rocket", &enemy_weapon_controller::rocket);
    // Opens fire without the range check, since on_update goes straight to shot_step once can_fire
    // is set.
    r.method<&enemy_weapon_controller::start_firing>("start_firing");
}
