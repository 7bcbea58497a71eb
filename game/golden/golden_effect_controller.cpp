/*
 * Carries the golden bullet from launch to impact in slow motion. Creation slows time, raises the
 * shared flag and hides the zoom panel; the setters then supply the end point, the hit node and
 * the score. start_moving begins the flight, each update moves the bullet along a straight line,
 * and arrival delivers the score, restores normal time and hands the camera over for its return.
 * The flag stays raised until that return ends.
 */
#include "game/golden/golden_effect_controller.h"

#include <glm/common.hpp>

#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/golden/bullet_manager.h"

namespace game {

namespace {

constexpr const char* kFlyBy = "cam_anim1";

}  // namespace

void golden_effect_controller::on_create() {
    speed_of_bullet = 200;
    engine::game_time().set_time_scale(0.5f);
    is_golden_bullet = true;
    if (engine::SceneNode* panel = engine::world().find_with_tag(tags::zoom_panel)) {
        zoom_panel = panel;
        panel->set_active(false);
    }
}

// Also turns the bullet to face the point, so its position should already be set.
void golden_effect_controller::set_final_target(glm::vec3 point) {
    final_target = point;
    transform().look_at(point);
}

// A null hit is ignored and leaves any earlier node in place.
void golden_effect_controller::set_final_gb(engine::SceneNode* hit) {
    if (hit) final_gb = hit;
}

void golden_effect_controller::set_final_score(int score) {
    final_score_to_add = score;
}

// Looks the animation up on first use and keeps it; null when there is no camera node or it has no
// animation, which callers check.
engine::Animation* golden_effect_controller::camera_animation() {
    if (!cam_anim)
        if (engine::SceneNode* cam = cam_object.get())
            cam_anim = cam->get_script<engine::Animation>();
    return cam_anim.get();
}

void golden_effect_controller::on_start() {
    speed_of_bullet = 5;
    send_voice(msg::play_golden_shot);
    engine::Animation* anim = camera_animation();
    if (anim && anim->has_clip(kFlyBy)) {
        // The flight takes a fixed share of the fly-by, which itself runs at double speed.
        time_of_lerper = anim->length(kFlyBy) / 14.5f;
        anim->set_speed(kFlyBy, 2);
    }
    // The flight is interpolated from this fixed point, not from the current position, so it keeps
    // an even pace in game time.
    start_position = transform().position();
}

void golden_effect_controller::start_moving() {
    start_movement = true;
    engine::world().send(&node(), msg::fade_out);
    engine::game_time().set_time_scale(0.5f);
    if (engine::Animation* anim = camera_animation()) anim->cross_fade(kFlyBy, 0.01f);
}

void golden_effect_controller::on_update() {
    engine::Time& t = engine::game_time();
    // At time scale 0 (paused) the flight holds where it is.
    if (t.time_scale() <= 0 || !start_movement) return;
    const float dt = static_cast<float>(t.delta_time());
    // With a flight time of 2 and a dt of 0.02, progress grows by 0.01 per update.
    speed_lerper += dt / time_of_lerper;
    // Slow motion deepens towards 0.1 but not to 0, which would trip the pause check above and
    // stall the flight. The step uses game time, so it shrinks as time slows.
    t.set_time_scale(move_towards(t.time_scale(), 0.1f, 0.5f * dt));
    // Progress can pass 1 on the last update; the cap puts the bullet exactly on its target.
    transform().set_position(glm::mix(start_position, final_target, glm::min(speed_lerper, 1.0f)));
    if (speed_lerper >= 1) arrive();
}

void golden_effect_controller::arrive() {
    start_movement = false;
    engine::World& w = engine::world();
    // A target already scored by an earlier bullet is gone: this hit is lost, but the
    // cinematic still ends, or the game would stay in slow motion for good.
    if (engine::SceneNode* hit = final_gb.get()) {
        // Other hit nodes get no score message, but the rest of the arrival still runs.
        if (hit->compare_tag(tags::shooting_target)) {
            bullet_damage_value = bullet_manager::Instance()->bullet_damage_capacity;
            w.send(hit, msg::bullet_hit_score, final_score_to_add);
        }
    }
    engine::game_time().set_time_scale(1);
    w.send(&node(), msg::play_hit_sound);
    if (engine::SceneNode* cam = cam_object.get()) {
        // The camera has to leave the bullet before the bullet is destroyed below, or it would be
        // destroyed too and could not fly back.
        cam->set_parent(nullptr);
        if (engine::Animation* anim = camera_animation()) anim->stop();
        w.send(cam, msg::start_backing, node().ref());
    }
    if (engine::SceneNode* panel = zoom_panel.get()) panel->set_active(true);
    // Sent after the score message, so the hit is reported before the HUD is asked to check its
    // targets again.
    if (engine::SceneNode* gui = w.find_with_tag(tags::ingamegui))
        w.send(gui, msg::check_again_remaining_targets);
    w.destroy(&node());
}

}  // namespace game

using game::golden_effect_controller;
ENGINE_REGISTER(golden_effect_controller, engine::NodeScript) {
    r.static_value("current_score", &golden_effect_controller::current_score);
    r.static_value("is_golden_bullet", &golden_effect_controller::is_golden_bullet);
    r.field("cam_object", &golden_effect_controller::cam_object);
    r.field("speed_of_bullet", &golden_effect_controller::speed_of_bullet);
    r.field("final_target", &golden_effect_controller::final_target);
    r.field("final_gb", &golden_effect_controller::final_gb);
    r.field("bullet_damage_value", &golden_effect_controller::bullet_damage_value);
    r.field("start_movement", &golden_effect_controller::start_movement);
    r.field("zoom_panel", &golden_effect_controller::zoom_panel);
    r.field("final_score_to_add", &golden_effect_controller::final_score_to_add);
    r.field("cam_anim", &golden_effect_controller::cam_anim);
    r.field("speed_lerper", &golden_effect_controller::speed_lerper);
    r.field("time_of_lerper", &golden_effect_controller::time_of_lerper);
    r.field("start_position", &golden_effect_controller::start_position);
    r.method<&golden_effect_controller::set_final_target>("set_final_target");
    r.method<&golden_effect_controller::set_final_gb>("set_final_gb");
    r.method<&golden_effect_controller::set_final_score>("set_final_score");
    r.method<&golden_effect_controller::start_moving>("start_moving");
}
