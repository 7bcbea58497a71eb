/*
 * One frame update drives the soldier through descending, facing the player and firing, while
 * damage arrives separately through messages and physics callbacks. As long as is_running holds,
 * the start clip plays and a paratrooper descends; start_shooting or the landing task clears it
 * and selects the fire clip. The damage inputs share take_hit, then begin_death, then
 * death_bookkeeping, in that order. A death sets two flags: is_dead stops the frame update, and
 * is_soldier_dead closes the message inputs.
 */
#include "game/enemies/enemy_controller.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/enemies/dest_positions.h"
#include "game/enemies/soldier_support.h"
#include "game/golden/golden_effect_controller.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/rifle/Damage.h"

// Damage inputs. Every accepted hit updates the health bar and clones the blood effect; at 0
// health or less the input's own death follows.
//   input                      accepted           health   death clip (fade)
//   "Bullet" body with Damage  always             -Damage  [4] (0.1 s), "Active" to the body
//   "Bullet" body without      always             -50      as above
//   "damage"                   not dead           -200     [4] (0.01 s)
//   "damage_is"(d)             not dead           -int(d)  [4] (0.01 s)
//   "explode"(p)               not dead, < 15 m   -100     [6] at speed 0.8 (0.01 s)
//   "die_with_air_strike"      not dead           -1000    [4] (0.01 s), explosion if set
// A "Bullet" body of Damage above 80 also blasts every other live soldier.

namespace game {

namespace {
const glm::quat kIdentity{1, 0, 0, 0};
constexpr float kDropHeight = 50;
constexpr float kLandingOffset = 0.3f;
// Each step covers one frame's time but comes every fifth frame, so the drop averages about 9
// units a second. At 60 frames a second a step is 0.75 units, and the 50.3 units down to the
// target take about 5.6 s.
constexpr float kDescentSpeed = 45;  // per second, applied on every fifth frame
constexpr int kDescentEveryFrames = 5;
constexpr float kLandedWithin = 0.2f;
constexpr double kLandingWait = 0.5;
constexpr int kAimedEvery = 5;  // every fifth bullet goes at the player's recorded place
constexpr double kRemoveAfterDeath = 4;
constexpr float kBlastReach = 15;
constexpr int kBlastThreshold = 80;
constexpr int kBulletWithoutDamage = 50;
constexpr int kArrowLevels = 9;
}  // namespace

// A role beyond the end of the list gives an empty name, so callers need no size check. The empty
// string is static because a reference to it is returned. The role must not be negative.
const std::string& enemy_controller::clip(int role) const {
    static const std::string none;
    return role < static_cast<int>(animations.size()) ? animations[role] : none;
}

// Also false without an animation player, so on_update then goes past its early return on each
// frame.
bool enemy_controller::playing() const {
    const engine::Animation* a = anim.get();
    return a && a->is_playing(current_animation);
}

// A missing player or clip leaves the current pose alone.
void enemy_controller::fade_to(const std::string& name, float seconds) {
    engine::Animation* a = anim.get();
    if (a && a->has_clip(name)) a->cross_fade(name, seconds);
}

void enemy_controller::on_create() {
    // A player set in the scene data wins over the one on this node.
    if (!anim) anim = node().get_script<engine::Animation>();
    // A template that cannot be cloned is warned about once; its effect is then skipped.
    bullet_usable_ = soldiers::template_exists(*this, "bullet", bullet);
    blood_usable_ = soldiers::template_exists(*this, "blood", blood);
    explosion_usable_ =
        soldiers::template_exists(*this, "air_strike_explosion", air_strike_explosion);
    if (is_paratrooper) {
        const glm::vec3 pos = transform().position();
        // The target is taken from the spawn position before the node is raised. A spawn height of
        // 2 gives a target of 1.7 and a start at 52.
        target_point = pos - glm::vec3(0, kLandingOffset, 0);
        transform().set_position(pos + glm::vec3(0, kDropHeight, 0));
    }
}

void enemy_controller::on_start() {
    engine::World& w = engine::world();
    if (engine::SceneNode* p = w.find_with_tag(tags::Player)) {
        player = p;
        // Recorded once: facing and every fifth shot use this place even if the player moves
        // later.
        player_pos = p->transform().position();
    }
    if (engine::Camera* cam = engine::Camera::main()) cam_transform = &cam->node();
    if (engine::SceneNode* dest = w.find_with_tag(tags::dest_pos))
        dest_script = dest->get_script<dest_positions>();
    if (const dest_positions* d = dest_script.get()) {
        const int n = static_cast<int>(d->dest_pos.size());
        // With no destinations the id is left alone, since the range would run from 0 to -1.
        if (n > 0 && (my_pos_id == -1 || my_pos_id > n))
            my_pos_id = engine::random().range_int(0, n - 1);
    }

    // Level data checks: a missing clip leaves the soldier standing, never firing.
    if (animations.size() <= static_cast<size_t>(kStartClip))
        soldiers::warn(*this, "animations",
                       "needs 8 clip names, has " + std::to_string(animations.size()));
    const engine::Animation* a = anim.get();
    if (!a) soldiers::warn(*this, "anim", "no animation player; the soldier stands still");
    // An empty name is passed over without a warning; only a name the animation does not know is
    // reported.
    for (int role : {kDeathClip, kFireClip, kBlownAwayClip, kStartClip}) {
        if (a && !clip(role).empty() && !a->has_clip(clip(role)))
            soldiers::warn(*this, "animations[" + std::to_string(role) + "]",
                           "names clip '" + clip(role) + "', which the animation does not have");
    }
    // A clip that does not exist is never playing, so each frame would look like the end of a
    // cycle and fire a shot. This flag prevents that.
    fire_clip_usable_ = a && !clip(kFireClip).empty() && a->has_clip(clip(kFireClip));

    is_running = true;
    // A paratrooper keeps the landing point that on_create worked out.
    if (!is_paratrooper) target_point = glm::vec3(0);
    fade_to(clip(kStartClip), 0.01f);
    current_animation = clip(kStartClip);
    if (engine::SceneNode* gui = w.find_with_tag(tags::ingamegui))
        gui_script = gui->get_script<InGameGUI>();
    if (GameManager::level_no <= kArrowLevels) set_active(arrow_ptr, true);
    // A random heading in whole degrees, about the vertical axis only. It lasts until the soldier
    // first faces the player, on leaving the running state or on a paratrooper's first descent
    // step.
    transform().set_euler({0, static_cast<float>(engine::random().range_int(0, 359)), 0});
    gameobject_rigid = node().get_script<engine::Rigidbody>();
}

void enemy_controller::on_update() {
    const InGameGUI* gui = gui_script.get();
    // A nonzero Mode freezes a living soldier: no descent, no turning and no shots. A dead
    // paratrooper still gets the block below, whatever the Mode.
    if (is_dead || (gui && gui->Mode != 0)) {
        if (is_dead && is_paratrooper) {
            if (engine::SceneNode* chute = parachute_obj.get())
                if (chute->active_self()) chute->set_active(false);
            if (engine::Rigidbody* body = gameobject_rigid.get()) {
                // One killed in the air would hang there, because descent_step no longer runs, so
                // gravity takes over. The test makes the switch happen once.
                if (!body->useGravity) {
                    body->isKinematic = false;
                    body->useGravity = true;
                }
            }
        }
        return;
    }
    if (is_running) {
        // Counts frames for all running soldiers, though only paratroopers act on the fifth.
        counter += 1;
        if (counter == kDescentEveryFrames) {
            counter = 0;
            if (is_paratrooper) descent_step();
        }
    } else {
        soldiers::face_horizontally(node(), player_pos);
    }
    // The rest runs only when the current clip has ended or has not begun. It restarts the clip
    // and, for the fire clip, sends one shot. After start_shooting the fire clip is not yet
    // playing, so the first shot comes on the next update that gets here.
    if (playing()) return;
    fade_to(current_animation, 0.01f);
    // While the golden bullet is active the clip still repeats, but no shot leaves.
    if (current_animation == clip(kFireClip) && fire_clip_usable_ &&
        !golden_effect_controller::is_golden_bullet)
        fire();
}

void enemy_controller::descent_step() {
    const float step = kDescentSpeed * static_cast<float>(engine::game_time().delta_time());
    transform().set_position(soldiers::move_towards(transform().position(), target_point, step));
    soldiers::face_horizontally(node(), player_pos);
    // Compares with a margin instead of for equality. The parachute is hidden at touchdown, before
    // the landing wait begins.
    if (glm::distance(transform().position(), target_point) < kLandedWithin) {
        start_task(&enemy_controller::start_shooting_paraTrooper);
        set_active(parachute_obj, false);
    }
}

// is_running stays true during the wait, so the soldier keeps its start clip until the fire clip
// is selected here.
engine::Task enemy_controller::start_shooting_paraTrooper() {
    co_await engine::wait_seconds(kLandingWait);
    is_running = false;
    current_animation = clip(kFireClip);
}

// Aims around the main camera, or around the world origin without one. The sideways offset is a
// whole number from -2 to 1, and the vertical one lies between -1.5 and 0.5.
void enemy_controller::fire() {
    const engine::SceneNode* cam = cam_transform.get();
    const glm::vec3 cam_pos = cam ? cam->transform().position() : glm::vec3(0);
    const int a = engine::random().range_int(-2, 1);
    const float b = engine::random().range_float(-1.5f, 0.5f);
    glm::vec3 target = cam_pos + glm::vec3(static_cast<float>(a), b, 0);
    // Counted before the template check, so the count grows even when nothing can be cloned.
    // Bullets 5, 10, 15 and so on go to player_pos, without the random offset.
    bullet_count += 1;
    if (bullet_count % kAimedEvery == 0) target = player_pos;
    if (!bullet_usable_) return;
    const engine::SceneNode* muzzle = bullet_fire_pos.get();
    const glm::vec3 from = muzzle ? muzzle->transform().position() : transform().position();
    // The target is set on the clone after it is made; an enemy_bullet_mover does not move while
    // its target is zero.
    if (engine::SceneNode* shot = engine::instantiate(bullet, from, kIdentity))
        soldiers::set_projectile_target(*shot, target);
}

void enemy_controller::my_spawn_id(int id) {
    my_pos_id = id;
}

void enemy_controller::start_shooting() {
    // The alarm must not reach a paratrooper: clearing is_running would stop its descent in
    // mid-air. Its landing task opens fire instead.
    if (is_paratrooper) return;
    is_running = false;
    current_animation = clip(kFireClip);
}

bool enemy_controller::take_hit(int amount) {
    // Health is not held at 0: a hit of 200 on 100 sends -100 to the bar. Two hits of 50 bring 100
    // to exactly 0, which counts as death.
    health_value -= amount;
    engine::world().send(health_dis_contrl.get(), msg::change_health, health_value);
    if (blood_usable_) {
        const engine::SceneNode* at = blood_ins_pos.get();
        engine::instantiate(blood, at ? at->transform().position() : transform().position(),
                            kIdentity);
    }
    return health_value <= 0;
}

// Setting is_dead first stops on_update from restarting clips, so the death clip plays once and
// the body stays in its last pose.
void enemy_controller::begin_death(int role, float fade) {
    is_dead = true;
    current_animation = clip(role);
    fade_to(current_animation, fade);
}

void enemy_controller::death_bookkeeping() {
    is_soldier_dead = true;
    // The new tag takes the body out of searches for live soldiers at once: the spawner's count,
    // the blast and the air strike's list. The next wave therefore need not wait the 4 s until the
    // body is removed.
    node().set_tag(tags::dead_soldier);
    engine::world().destroy(&node(), kRemoveAfterDeath);
}

void enemy_controller::hit_by_bullet(engine::SceneNode& body) {
    const Damage* carried = soldiers::script_even_if_ending<Damage>(body);
    const int amount = carried ? carried->damage : kBulletWithoutDamage;
    // Damage of 80 does not blast, 81 does. The blast is sent before this soldier's own hit is
    // counted, and explode() does not send it further, so there is no chain.
    if (carried && amount > kBlastThreshold) {
        const glm::vec3 centre = transform().position();
        for (engine::SceneNode* other : engine::world().find_all_with_tag(tags::enemy_soldier))
            if (other != &node()) engine::world().send(other, msg::explode, centre);
    }
    // A dead soldier still takes the hit, so its bar and blood respond, but it does not die a
    // second time.
    if (!take_hit(amount) || is_dead) return;
    if (engine::Animation* a = anim.get()) a->stop();
    begin_death(kDeathClip, 0.1f);
    death_bookkeeping();
    // A body without the damage component (the rifle's own bullet) may have no receiver for
    // "Active"; that is expected, so it is told quietly.
    engine::world().send(&body, msg::Active, {},
                         carried ? engine::SendMode::Plain : engine::SendMode::Quiet);
}

void enemy_controller::on_trigger_enter(engine::SceneNode& other) {
    if (other.compare_tag(tags::Bullet)) hit_by_bullet(other);
}

// A solid projectile striking the hit volumes counts as entering them.
void enemy_controller::on_contact_enter(engine::SceneNode& other) {
    if (other.compare_tag(tags::Bullet)) hit_by_bullet(other);
}

void enemy_controller::damage() {
    if (is_soldier_dead) return;
    // One call kills a soldier at the default health of 100; one given more than 200 in its data
    // survives the first.
    const bool dies = take_hit(200);
    engine::log_info("damage is called " + std::to_string(health_value));
    if (!dies) return;
    begin_death(kDeathClip, 0.01f);
    death_bookkeeping();
}

void enemy_controller::damage_is(float amount) {
    if (is_soldier_dead) return;
    // The fraction is dropped: 49.9 takes 49. An amount below 1 takes nothing but still shows
    // blood.
    if (!take_hit(static_cast<int>(std::trunc(amount)))) return;
    begin_death(kDeathClip, 0.01f);
    death_bookkeeping();
}

void enemy_controller::explode(glm::vec3 centre) {
    // A centre exactly 15 units away is already out of reach.
    if (is_soldier_dead || glm::distance(transform().position(), centre) >= kBlastReach) return;
    // Physics takes over the body before the hit is counted, so even a soldier that survives the
    // blast is released.
    if (engine::Rigidbody* body = gameobject_rigid.get()) {
        body->isKinematic = false;
        body->useGravity = true;
    }
    if (!take_hit(100)) return;
    // Set before the fade so that the clip runs slowed from its beginning.
    if (engine::Animation* a = anim.get()) a->set_speed(clip(kBlownAwayClip), 0.8f);
    begin_death(kBlownAwayClip, 0.01f);
    death_bookkeeping();
}

void enemy_controller::die_with_air_strike() {
    if (is_soldier_dead) return;
    if (!take_hit(1000)) return;
    begin_death(kDeathClip, 0.01f);
    // The explosion is cloned only for a soldier the strike kills, at the place where it stands.
    if (explosion_usable_)
        engine::instantiate(air_strike_explosion, transform().position(), kIdentity);
    death_bookkeeping();
}

}  // namespace game

using game::enemy_controller;
// The spawner, the air strike and other senders reach the methods by the names given here, so a
// renamed entry must match its message. The private usable flags are left out because on_create
// and on_start work them out for each soldier.
ENGINE_REGISTER(enemy_controller, engine::NodeScript) {
    r.field("player", &enemy_controller::player);
    r.field("player_pos", &enemy_controller::player_pos);
    r.field("cam_transform", &enemy_controller::cam_transform);
    r.field("dest_script", &enemy_controller::dest_script);
    r.field("agent", &enemy_controller::agent);
    r.field("is_running", &enemy_controller::is_running);
    r.field("current_animation", &enemy_controller::current_animation);
    r.field("is_dead", &enemy_controller::is_dead);
    r.field("target_point", &enemy_controller::target_point);
    r.field("counter", &enemy_controller::counter);
    r.field("health_value", &enemy_controller::health_value);
    r.field("is_soldier_dead", &enemy_controller::is_soldier_dead);
    r.field("bullet_count", &enemy_controller::bullet_count);
    r.field("gui_script", &enemy_controller::gui_script);
    r.field("my_pos_id", &enemy_controller::my_pos_id);
    r.field("animations", &enemy_controller::animations);
    r.field("anim", &enemy_controller::anim);
    r.field("bullet", &enemy_controller::bullet);
    r.field("bullet_fire_pos", &enemy_controller::bullet_fire_pos);
    r.field("blood", &enemy_controller::blood);
    r.field("blood_ins_pos", &enemy_controller::blood_ins_pos);
    r.field("air_strike_explosion", &enemy_controller::air_strike_explosion);
    r.field("arrow_ptr", &enemy_controller::arrow_ptr);
    r.field("health_dis_contrl", &enemy_controller::health_dis_contrl);
    r.field("is_paratrooper", &enemy_controller::is_paratrooper);
    r.field("parachute_obj", &enemy_controller::parachute_obj);
    r.field("gameobject_rigid", &enemy_controller::gameobject_rigid);
    r.method<&enemy_controller::my_spawn_id>("my_spawn_id");
    r.method<&enemy_controller::start_shooting>("start_shooting");
    r.method<&enemy_controller::damage>("damage");
    r.method<&enemy_controller::damage_is>("damage_is");
    r.method<&enemy_controller::explode>("explode");
    r.method<&enemy_controller::die_with_air_strike>("die_with_air_strike");
    r.method<&enemy_controller::start_shooting_paraTrooper>("start_shooting_paraTrooper");
}
