/*
 * A shot is settled by one ray in Shoot, which sorts what it met into a ShotKind and then scores,
 * wastes, or hands over to a golden or physical bullet. Shoot leaves the rifle in cooldown, or
 * ready again when SemiAuto, and on_update moves gunState on from there. AmmoIn, Clip and AmmoPack
 * form a chain: a bolt action turns one Clip into a full AmmoIn, and a reload fills Clip from
 * AmmoPack. on_create must record the rest pose before on_physics_step starts adding bob and sway
 * to it.
 */
#include "game/rifle/Gun.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/first_person_controller.h"
#include "engine/core/random.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"
#include "engine/fx/particle_emitter.h"
#include "engine/input/input.h"
#include "engine/physics/components.h"
#include "engine/physics/physics.h"
#include "engine/ui/slider.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/golden/guided_golden_shot.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/level/target_controller.h"
#include "game/progress/game_data.h"
#include "game/rifle/WindManager.h"
#include "game/rifle/player_bullet_mover.h"

namespace game {

namespace {

// Anything farther away than this is not found by the ray, so the shot counts as Nothing.
constexpr float kRayLength = 1500;
constexpr uint32_t kShotLayers = ~(1u << 8);  // layer 8 never stops the player's shot
constexpr float kPhysicalBulletReach = 400;   // 2 s of its flight
constexpr int kGoldenPoints = 10;
constexpr float kScopeBaseFov = 40;
constexpr float kScopeMinFov = 5;
constexpr float kFovReturn = 0.1f;  // share of the way back to the normal view per frame
constexpr float kMinPitch = 0.5f;
constexpr float kClipDone = 0.9f;  // normalized time at which bolt and reload count as done
constexpr float kPoseFade = 0.5f;
constexpr float kShellLife = 5;
constexpr float kTracerReach = 400;   // how far a tracer into empty sky flies
constexpr float kTracerStart = 4;     // metres out from the muzzle where the streak begins
constexpr float kImpactLift = 0.05f;  // dust starts just off the surface, not inside it

}  // namespace

// The order of the tests is the rule: a blocker wins over everything behind the later tests, and
// points matter only for a target. A target hit for 10 is Golden, one hit for 9 is Target, and a
// soldier is looked at only when the node is neither blocker nor target.
Gun::ShotKind Gun::classify(bool hit, bool blocker, bool target, int points, bool soldier) {
    if (!hit) return ShotKind::Nothing;
    if (blocker) return ShotKind::Blocker;
    if (target) return points >= kGoldenPoints ? ShotKind::Golden : ShotKind::Target;
    if (soldier) return ShotKind::Soldier;
    return ShotKind::Other;
}

// With a threshold of 20, a slider at 0.5 gives 40 - 10 = 30 degrees. With a threshold of 50 and
// the slider at 1 the sum is -10, and the floor keeps the view at 5.
float Gun::scope_field_of_view(float slider_value, float threshold) {
    return std::max(kScopeMinFov, kScopeBaseFov - slider_value * threshold);
}

// The pose is taken before anything moves the node. on_physics_step works out every offset from
// these two values, so recording them later would build a passing bob or sway into the rest pose.
void Gun::on_create() {
    rotationTemp = transform().local_euler();
    positionTemp = transform().local_position();
    bullet_missed = 0;
}

void Gun::on_start() {
    // Zooming is static and outlives a scene, so a scope left up earlier has to be lowered here.
    Zooming = false;
    set_active(zoom_panel, false);
    if (engine::Animation* anim = animation()) anim->alwaysAnimate = true;
    fps_controller = node().root()->get_script_in_children<engine::FirstPersonController>();
    audio_ = node().get_script<engine::AudioSource>();
    // This is the view that lowering the scope returns to, so it must be read while the camera is
    // not zoomed.
    if (const engine::Camera* cam = NormalCamera.get()) fovTemp = cam->fieldOfView;
    game_data* data = game_data::Instance();
    // Both get the same value: the rifle starts with a full magazine, and clip_size_bullets is
    // what each later bolt action refills it to.
    clip_size_bullets = AmmoIn = data->ist_clip_size;
    const glm::vec2 screen = engine::input().screen_size();
    screen_width_mid = screen.x / 2;
    screen_height_mid = screen.y / 2;
    // References already set are kept; the tag lookup only fills empty ones. Either may stay
    // empty, which is why their users test them first.
    if (!level_controller)
        if (engine::SceneNode* gui = tagged(tags::ingamegui))
            level_controller = gui->get_script<InGameGUI>();
    if (!wind_manager)
        if (engine::SceneNode* wind = tagged(tags::WindManager))
            wind_manager = wind->get_script<WindManager>();
    // A zoom level of 1 gives 1 * 5 + 15 = 20, the number of degrees a full slider takes off the
    // scope's view.
    zoom_threshold = zoom_power(data->zoom);
}

// The component is looked up anew on each call and may be null, so callers test the result.
engine::Animation* Gun::animation() const {
    return node().get_script<engine::Animation>();
}

// A clip that is not set, or a rifle without an audio source, just stays silent.
void Gun::play_sound(const engine::ClipRef& clip) {
    if (!clip) return;
    if (engine::AudioSource* audio = audio_.get()) audio->play_one_shot(clip);
}

// A refused press returns before any kick, sound or count, so it costs nothing. For an accepted
// one the order is: tell the HUD, cast the ray, classify, show effects, act on the kind, and last
// update timers and ammunition.
void Gun::Shoot() {
    const double now = engine::game_time().time();
    // An ordinary rifle is held back mainly by gunState, which stays 1 for CooldownTime after a
    // shot. A SemiAuto rifle stays in state 0 while refills last, so there FireRate sets the pace.
    // The comparison is strict: a press exactly FireRate after the last shot is still refused.
    if (!Active || !(now > timefire + FireRate) || gunState != 0 || AmmoIn <= 0) return;

    if (engine::FirstPersonController* fpc = fps_controller.get()) fpc->add_kick(KickPower);
    play_sound(SoundGunFire);
    if (InGameGUI* gui = level_controller.get()) gui->bullet_shooted();

    // The shot goes through the screen centre of the main camera.
    const engine::Camera* cam = engine::Camera::main();
    // With neither camera no ray is cast, hit stays empty, and the shot is treated as a miss
    // without effects.
    if (!cam) cam = NormalCamera.get();
    std::optional<engine::RaycastHit> hit;
    engine::Ray ray;
    if (cam) {
        ray = cam->screen_point_to_ray({screen_width_mid, screen_height_mid});
        hit = engine::raycast(ray.origin, ray.direction, kRayLength, kShotLayers);
    }
    // The hit node is the node of the hit body: a rigid body's own node for its colliders.
    engine::SceneNode* hit_node = nullptr;
    // Tags and scripts are read from this node, so a collider on a child of a rigid body still
    // counts as the body that carries the tag.
    if (hit) hit_node = hit->rigidbody ? &hit->rigidbody->node() : hit->node;

    int points = 0;
    glm::vec3 hit_point = hit ? hit->point : glm::vec3(0);
    // A target without a target_controller keeps points at 0 and is therefore scored as an
    // ordinary Target hit.
    const bool is_target = hit_node && hit_node->compare_tag(tags::shooting_target);
    if (is_target) {
        if (target_controller* target = hit_node->get_script<target_controller>()) {
            // An automatic golden shot always lands on the target's centre.
            if (guided_golden_shot::is_auto_shot) {
                const engine::SceneNode* centre = target->center_transform.get();
                hit_point = (centre ? centre : hit_node)->transform().position();
                // The flag is used up only when a target is really hit; a shot that meets
                // something else leaves it set for the next one.
                guided_golden_shot::is_auto_shot = false;
            }
            // The points come from hit_point after the golden shot may have moved it to the
            // centre, so the scoring must follow that step. The golden bullet below is sent to the
            // same moved point.
            points = target->bullet_hit_at(hit_point);
        }
    }

    const bool is_blocker = hit_node && hit_node->compare_tag(tags::blocker);
    const bool is_soldier = hit_node && hit_node->compare_tag(tags::enemy_soldier);
    const ShotKind kind = classify(hit_node != nullptr, is_blocker, is_target, points, is_soldier);
    // Without a camera the ray was never filled in, so there is no path to draw. A missing muzzle
    // node makes the effects start at the ray's origin, and a shot into the sky ends 400 units
    // along the ray.
    if (cam) {
        const engine::SceneNode* muzzle = golden_bullet_pos.get();
        play_shot_effects(kind, muzzle ? muzzle->transform().position() : ray.origin,
                          hit ? hit_point : ray.origin + ray.direction * kTracerReach,
                          hit ? hit->normal : glm::vec3(0, 1, 0));
    }
    switch (kind) {
        // The miss is counted and reported at once; the physical bullet that flies on does not
        // change that.
        case ShotKind::Nothing:
            if (Bullets) fire_physical_bullet();
            ++bullet_missed;
            bullet_wasted();
            break;
        case ShotKind::Blocker:
            fire_physical_bullet();
            ++bullet_missed;
            bullet_wasted();
            send_voice(msg::play_dont_waste_bullet);
            break;
        // No score is sent here: the points, the end point and the node that was hit travel with
        // the golden bullet. It starts at golden_bullet_pos, or at the rifle itself when that is
        // not set.
        case ShotKind::Golden: {
            const engine::SceneNode* start = golden_bullet_pos.get();
            const glm::vec3 from = start ? start->transform().position() : transform().position();
            if (engine::SceneNode* golden =
                    engine::instantiate(golden_bullet_obj, from, glm::quat(1, 0, 0, 0))) {
                engine::world().send(golden, msg::set_final_target, hit_point);
                engine::world().send(golden, msg::set_final_gb, engine::NodeRef(hit_node));
                engine::world().send(golden, msg::set_final_score, points);
            }
            break;
        }
        // The target receives its points straight away and no physical bullet is fired.
        case ShotKind::Target:
            engine::world().send(hit_node, msg::bullet_hit_score, points);
            break;
        case ShotKind::Soldier:
            // A live soldier in the sights is a hit, not a miss: the physical bullet flies
            // on to deal it, and the shot spent still counts towards the level's end.
            fire_physical_bullet();
            // bullet_wasted is not called for a soldier, so the check for the level's end is asked
            // for directly, and only while the game is still running.
            if (InGameGUI* gui = level_controller.get(); gui && !gui->is_game_ended)
                gui->check_game_condition();
            break;
        case ShotKind::Other:
            fire_physical_bullet();
            ++bullet_missed;
            if (engine::SceneNode* voice = tagged(tags::interactive_sound))
                if (bullet_missed == 1 || engine::random().range_int(0, 1) == 0)
                    engine::world().send(voice, msg::play_dont_waste_bullet);
            bullet_wasted();
            break;
    }

    // Clears the mark of the last bolt action, so the next one may throw out its shell.
    boltout = false;
    if (engine::Animation* anim = animation()) {
        anim->stop();
        anim->play(ShootPose);
    }
    // FireRate and CooldownTime both run from the same moment, the time of this shot.
    timefire = cooldowntime = static_cast<float>(now);

    // A SemiAuto rifle throws its shell at once and skips the cooldown and bolt states. Each shot
    // takes one from Clip and fills the magazine again; with no Clip left it asks for a reload.
    if (SemiAuto) {
        eject_shell();
        if (Clip <= 0) {
            gunState = 3;
        } else {
            AmmoIn = clip_size_bullets;
            bullet_fired();
            Clip -= 1;
        }
    } else {
        gunState = 1;
        AmmoIn -= 1;
    }
    // Sent after the ammunition has changed, so the panel shows what is left and not what there
    // was before the shot.
    bullet_fired();
}

// Passes the current AmmoIn to the magazine panel. Call it after every change of AmmoIn, as Shoot
// and the end of the bolt action do, or the panel keeps the old count.
void Gun::bullet_fired() {
    engine::world().send(clip_size_panel.get(), msg::set_bullet_active, AmmoIn,
                         engine::SendMode::Quiet);
}

// A wasted bullet is reported as a score of 0, so the HUD hears of misses as well as hits.
void Gun::bullet_wasted() {
    if (InGameGUI* gui = level_controller.get()) gui->add_score(0);
}

// The bullet starts on the near plane at screen position (0, 0) and flies parallel to the view. It
// uses NormalCamera, not the main camera that Shoot's ray prefers, and nothing is fired without
// that camera or the Bullets template.
void Gun::fire_physical_bullet() {
    const engine::Camera* cam = NormalCamera.get();
    if (!cam || !Bullets) return;
    const glm::vec3 corner = cam->screen_to_world_point({0, 0, cam->nearClipPlane});
    engine::SceneNode* bullet = engine::instantiate(Bullets, corner, cam->transform().rotation());
    if (!bullet) return;
    const glm::vec3 forward = cam->transform().forward();
    bullet->transform().look_at(corner + forward, cam->transform().up());
    // The template's fixed target point would send every bullet down one line; it flies on
    // along the view instead, as far as it can go in its life.
    if (auto* mover = bullet->get_script<player_bullet_mover>())
        mover->target = corner + forward * kPhysicalBulletReach;
    // The delayed destroy removes a bullet that hits nothing, after 5 seconds by default.
    engine::world().destroy(bullet, LifeTimeBullet);
}

// Each effect stands on its own, and an unset template leaves out just that one. from and to are
// the ends of the visible path; normal only matters for the dust.
void Gun::play_shot_effects(ShotKind kind, const glm::vec3& from, const glm::vec3& to,
                            const glm::vec3& normal) {
    // On the muzzle, so a flash kept in the muzzle's frame turns with the rifle.
    if (engine::SceneNode* muzzle = golden_bullet_pos.get(); muzzle && MuzzleEffect)
        engine::instantiate(MuzzleEffect, muzzle);
    // The golden bullet is its own tracer.
    const glm::vec3 path = to - from;
    const float distance = glm::length(path);
    // The test for distance also protects the division below, since a path of length 0 has no
    // direction.
    if (kind != ShotKind::Golden && TracerEffect && distance > 0) {
        // A streak starting at the muzzle would fill the near view; it starts a little out.
        const float skip = std::min(kTracerStart, distance * 0.5f);
        const glm::vec3 start = from + path / distance * skip;
        if (engine::SceneNode* tracer =
                engine::instantiate(TracerEffect, start, glm::quat(1, 0, 0, 0))) {
            tracer->transform().look_at(to);
            // The streak dies where the shot ends instead of flying through the target.
            if (auto* e = tracer->get_script<engine::ParticleEmitter>(); e && e->speed > 0)
                e->lifetime = (distance - skip) / e->speed;
        }
    }
    if ((kind == ShotKind::Blocker || kind == ShotKind::Other) && ImpactEffect) {
        // Normalizing a zero vector gives no usable direction, so straight up stands in for it.
        const glm::vec3 up = glm::length(normal) > 0 ? glm::normalize(normal) : glm::vec3(0, 1, 0);
        // The rotation turns the effect's own up axis onto the surface normal, so dust from a wall
        // blows out sideways.
        engine::instantiate(ImpactEffect, to + up * kImpactLift,
                            glm::rotation(glm::vec3(0, 1, 0), up));
    }
}

// Needs both the template and the spawn node. The shell is pushed along the spawn node's right
// axis, so turning that node in the scene changes the side it flies to.
void Gun::eject_shell() {
    const engine::SceneNode* spawn = ShellSpawn.get();
    if (!Shell || !spawn) return;
    engine::SceneNode* shell =
        engine::instantiate(Shell, spawn->transform().position(), spawn->transform().rotation());
    if (!shell) return;
    // A shell without a rigid body still appears and is still removed after its life; it just gets
    // no push or spin.
    if (engine::Rigidbody* body = shell->get_script<engine::Rigidbody>()) {
        body->add_force(spawn->transform().right() * 2.0f);
        body->add_torque(engine::euler_from_quat(engine::random().rotation()) * 10.0f);
    }
    engine::world().destroy(shell, kShellLife);
}

// Only flips the shared flag and the two panels. The field of view, look speed and hidden model
// follow in the next on_update.
void Gun::Zoom() {
    Zooming = !Zooming;
    set_active(zoom_panel, Zooming);
    set_active(non_zoom_panel, !Zooming);
}

// Used by GunHanddle to put a rifle away or take it out. Both directions lower the scope, so a
// newly chosen rifle never starts zoomed.
void Gun::SetActive(bool active) {
    Active = active;
    node().set_active(active);
    Zooming = false;
    set_active(zoom_panel, false);
    // The view is set back in one step, because on_update returns early for an inactive rifle and
    // would not ease it back.
    if (engine::Camera* cam = NormalCamera.get()) cam->fieldOfView = fovTemp;
}

void Gun::UpdateWind() {
    WindManager* wind = wind_manager.get();
    if (!wind) return;
    float x = 0, y = 0;
    const int level = GameManager::level_no;
    // The first three levels are calm; a battle (level 0) always draws.
    if (level < 1 || level > 3) {
        x = engine::random().range_float(wind->min_wind_x, wind->max_wind_x);
        y = engine::random().range_float(wind->min_wind_y, wind->max_wind_y);
    }
    // Calm is passed on as well, so 0, 0 replaces whatever wind was shown before.
    wind->WindUpdate(x, y);
}

void Gun::alarm_enemies() {
    for (engine::SceneNode* soldier : engine::world().find_all_with_tag(tags::enemy_soldier))
        engine::world().send(soldier, msg::start_shooting, {}, engine::SendMode::Quiet);
    send_voice(msg::play_you_spotted);
}

void Gun::on_update() {
    engine::FirstPersonController* fpc = fps_controller.get();
    engine::Camera* cam = NormalCamera.get();
    // Runs ahead of the check for Active and the Animation, and leaves the model alone while the
    // camera is switched off.
    if (HideGunWhileZooming && fpc && cam && cam->is_active_and_enabled())
        fpc->show_gun_camera(!Zooming);

    engine::Animation* anim = animation();
    // Everything below needs both an Animation and an active rifle, including the look speed and
    // the scope's view.
    if (!anim || !Active) return;
    run_state(*anim, static_cast<float>(engine::game_time().time()));

    if (fpc) {
        // The scope slows turning, by default to half, and switches the controller's noise on.
        const float factor = Zooming ? MouseSensitiveZoom : MouseSensitive;
        fpc->sensitivityXMultiplier = fpc->sensitivityYMultiplier = factor;
        fpc->noise = Zooming;
    }
    set_scope_field_of_view();
    if (engine::AudioSource* audio = audio_.get())
        audio->pitch = std::max(kMinPitch, engine::game_time().time_scale());
}

// Handles one state per call, so a change takes effect on the next frame. With 5 cartridges, the
// fifth shot leaves AmmoIn at 0; cooldown ends, state 0 sees the empty magazine, takes one from
// Clip and starts the bolt, and the bolt's end sets AmmoIn back to 5. When Clip is 0 too, the path
// goes through 3 and 4 first.
void Gun::run_state(engine::Animation& anim, float now) {
    engine::FirstPersonController* fpc = fps_controller.get();
    switch (gunState) {
        case 0:
            // Cartridges left means there is nothing to do here; the rifle just waits for Shoot.
            if (AmmoIn > 0) break;
            if (Clip <= 0) {
                gunState = 3;
                break;
            }
            anim.clip = BoltPose;
            anim.cross_fade(BoltPose, kPoseFade);
            gunState = 2;
            // The view rolls and kicks only through the scope. The shell's ejection below replaces
            // the roll of 20 with -5.
            if (Zooming && fpc) {
                fpc->cameraRollOffset = {0, 0, 20};
                fpc->add_kick(0.2f);
            }
            play_sound(SoundBoltStart);
            // The refill is paid for when the bolt starts, but the cartridges only arrive when it
            // ends.
            Clip -= 1;
            break;
        case 1:
            if (now >= cooldowntime + CooldownTime) gunState = 0;
            break;
        case 2: {
            // A clip that ran to its end keeps reading its end, so only a stopped one restarts.
            if (!anim.is_playing(BoltPose) && anim.normalized_time(BoltPose) < 1)
                anim.play(BoltPose);
            const float t = anim.normalized_time(BoltPose);
            // t stays above BoltTime for many frames, so boltout is what limits a bolt action to
            // one shell. On a 2 second clip with BoltTime 0.35, the shell leaves after 0.7
            // seconds.
            if (t > BoltTime && Shell && ShellSpawn && !boltout) {
                eject_shell();
                boltout = true;
                if (Zooming && fpc) {
                    fpc->cameraRollOffset = {0, 0, -5};
                    fpc->add_kick(0.1f);
                }
            }
            // Waits for 0.9 and not 1, so the fade to the idle pose can begin before the clip runs
            // out.
            if (t > kClipDone) {
                gunState = 0;
                AmmoIn = clip_size_bullets;
                bullet_fired();
                anim.cross_fade(IdlePose);
                play_sound(SoundBoltEnd);
            }
            break;
        }
        case 3:
            // Without the clip or with an empty AmmoPack the rifle stays in this state, and Shoot
            // refuses while it does. AmmoPack has to be above 0 even with InfinityAmmo.
            if (anim.has_clip(ReloadPose) && AmmoPack > 0) {
                anim.clip = ReloadPose;
                anim.cross_fade(ReloadPose, kPoseFade);
                gunState = 4;
                Zooming = false;
                play_sound(SoundReloadStart);
            }
            break;
        case 4:
            // Only Clip is filled here. If AmmoIn is 0, state 0 starts a bolt action on the next
            // frame, and that loads the cartridges.
            if (anim.normalized_time(ReloadPose) > kClipDone) {
                gunState = 0;
                if (InfinityAmmo) {
                    Clip = ClipSize;
                } else {
                    // Clip must be worked out before AmmoPack is lowered. An AmmoPack of 90 with
                    // ClipSize 30 gives 30 and leaves 60; one of 20 gives 20 and leaves 0. With
                    // InfinityAmmo the pack is not touched.
                    Clip = std::min(AmmoPack, ClipSize);
                    AmmoPack = std::max(0, AmmoPack - ClipSize);
                }
                if (Clip > 0) {
                    anim.cross_fade(IdlePose);
                    play_sound(SoundReloadEnd);
                }
            }
            break;
        default:
            break;
    }
}

void Gun::set_scope_field_of_view() {
    engine::Camera* cam = NormalCamera.get();
    if (!cam) return;
    if (!Zooming) {
        // Each frame covers a tenth of what remains: from 5 towards 60 the view goes to 10.5, then
        // 15.45. The step is per frame, so the speed depends on the frame rate.
        cam->fieldOfView += (fovTemp - cam->fieldOfView) * kFovReturn;
    } else if (!ZoomFOVLists.empty()) {
        const engine::Slider* slider = zoom_slider.get();
        cam->fieldOfView = scope_field_of_view(slider ? slider->value : 0, zoom_threshold);
    }
}

// Moves the rifle towards a pose worked out from the recorded rest pose plus small offsets.
// Starting from rest each time keeps the offsets from adding up.
void Gun::on_physics_step() {
    const engine::FirstPersonController* fpc = fps_controller.get();
    if (!fpc || !Active) return;
    const float dt = static_cast<float>(engine::game_time().delta_time());
    const float t = static_cast<float>(engine::game_time().time());

    // Weapon bob: stronger and quicker the faster the rig moves.
    const float speed = std::clamp(glm::length(fpc->velocity) * 0.5f, 0.0f, 10.0f);
    float amplitude = 0.1f, frequency = 1;
    // speed is half the rig's real speed, so the quick bob starts above 4 and the still pose holds
    // below 2. At frequency 0 the sine is 0 and the cosine 1, which leaves a fixed lift of 0.05 *
    // 0.3 = 0.015 and no movement.
    if (speed > 2) {
        amplitude = 0.2f;
        frequency = 1.4f;
    } else if (speed < 1) {
        amplitude = 0.05f;
        frequency = 0;
    }
    // The vertical part runs at twice the rate of the sideways part, so the rifle dips twice for
    // each swing from side to side and back.
    const glm::vec3 bob(amplitude * 0.2f * std::sin(frequency * t * 5),
                        amplitude * 0.3f * std::cos(frequency * t * 10), 0);
    const glm::vec3 pos = transform().local_position();
    // With a step of 0.02 seconds the rifle covers 8 percent of the way. The cap at 1 stops a long
    // step from overshooting.
    transform().set_local_position(glm::mix(pos, positionTemp + bob, std::min(1.0f, dt * 4)));

    // Weapon sway: the rifle lags a turn and leans into a strafe.
    const glm::vec3& rest = rotationTemp;
    // Angles are in degrees: a full strafe of 1 tilts the rifle by 7 about its z axis.
    const glm::vec3 sway(rest.x + fpc->rotationDifference.x, rest.y + fpc->rotationDifference.y,
                         rest.z + fpc->strafeDirection.x * 7);
    const glm::quat rot = transform().local_rotation();
    transform().set_local_rotation(
        glm::slerp(rot, engine::quat_from_euler(sway), std::min(1.0f, dt * 3)));
}

}  // namespace game

using game::Gun;
// The strings are the names under which the engine knows these members, so they have to stay the
// same even if a C++ member is renamed.
ENGINE_REGISTER(Gun, engine::NodeScript) {
    // Registered as a static value because all rifles share this one flag.
    r.static_value("Zooming", &Gun::Zooming);
    r.field("FireRate", &Gun::FireRate);
    r.field("CooldownTime", &Gun::CooldownTime);
    r.field("BoltTime", &Gun::BoltTime);
    r.field("KickPower", &Gun::KickPower);
    r.field("LifeTimeBullet", &Gun::LifeTimeBullet);
    r.field("Clip", &Gun::Clip);
    r.field("ClipSize", &Gun::ClipSize);
    r.field("AmmoPack", &Gun::AmmoPack);
    r.field("AmmoPackMax", &Gun::AmmoPackMax);
    r.field("InfinityAmmo", &Gun::InfinityAmmo);
    r.field("SemiAuto", &Gun::SemiAuto);
    r.field("MouseSensitive", &Gun::MouseSensitive);
    r.field("MouseSensitiveZoom", &Gun::MouseSensitiveZoom);
    r.field("HideGunWhileZooming", &Gun::HideGunWhileZooming);
    r.field("Active", &Gun::Active);
    r.field("IdlePose", &Gun::IdlePose);
    r.field("ShootPose", &Gun::ShootPose);
    r.field("ReloadPose", &Gun::ReloadPose);
    r.field("BoltPose", &Gun::BoltPose);
    r.field("ZoomFOVLists", &Gun::ZoomFOVLists);
    r.field("Bullets", &Gun::Bullets);
    r.field("Shell", &Gun::Shell);
    r.field("ShellSpawn", &Gun::ShellSpawn);
    r.field("NormalCamera", &Gun::NormalCamera);
    r.field("SoundGunFire", &Gun::SoundGunFire);
    r.field("SoundBoltStart", &Gun::SoundBoltStart);
    r.field("SoundBoltEnd", &Gun::SoundBoltEnd);
    r.field("SoundReloadStart", &Gun::SoundReloadStart);
    r.field("SoundReloadEnd", &Gun::SoundReloadEnd);
    r.field("zoom_panel", &Gun::zoom_panel);
    r.field("non_zoom_panel", &Gun::non_zoom_panel);
    r.field("zoom_slider", &Gun::zoom_slider);
    r.field("golden_bullet_obj", &Gun::golden_bullet_obj);
    r.field("golden_bullet_pos", &Gun::golden_bullet_pos);
    r.field("clip_size_panel", &Gun::clip_size_panel);
    r.field("MuzzleEffect", &Gun::MuzzleEffect);
    r.field("TracerEffect", &Gun::TracerEffect);
    r.field("ImpactEffect", &Gun::ImpactEffect);
    r.field("gunState", &Gun::gunState);
    r.field("AmmoIn", &Gun::AmmoIn);
    r.field("clip_size_bullets", &Gun::clip_size_bullets);
    r.field("timefire", &Gun::timefire);
    r.field("cooldowntime", &Gun::cooldowntime);
    r.field("boltout", &Gun::boltout);
    r.field("fovTemp", &Gun::fovTemp);
    r.field("zoom_threshold", &Gun::zoom_threshold);
    r.field("screen_width_mid", &Gun::screen_width_mid);
    r.field("screen_height_mid", &Gun::screen_height_mid);
    r.field("bullet_missed", &Gun::bullet_missed);
    r.field("rotationTemp", &Gun::rotationTemp);
    r.field("positionTemp", &Gun::positionTemp);
    r.field("level_controller", &Gun::level_controller);
    r.field("wind_manager", &Gun::wind_manager);
    r.field("fps_controller", &Gun::fps_controller);
    // These can be called by name from outside the class, so a search for C++ callers does not
    // show every use.
    r.method<&Gun::Shoot>("Shoot");
    r.method<&Gun::Zoom>("Zoom");
    r.method<&Gun::SetActive>("SetActive");
    r.method<&Gun::UpdateWind>("UpdateWind");
    r.method<&Gun::bullet_fired>("bullet_fired");
    r.method<&Gun::bullet_wasted>("bullet_wasted");
    r.method<&Gun::alarm_enemies>("alarm_enemies");
}
