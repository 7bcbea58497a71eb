/*
 * Carries out the automatic shot as a timed task. play_golden_shot picks a head node and raises
 * is_auto_shot and aiming_, then aim_and_shoot takes the controls away, turns the camera, zooms
 * and fires by messages to the player node. Both flags fall at the end of the task, or in
 * on_disable if the script is switched off halfway.
 */
#include "game/golden/guided_golden_shot.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/rifle/Gun.h"
#include "game/rifle/MouseLook.h"

namespace game {

namespace {

// Angle in degrees between two directions; 0 when either is (nearly) zero.
float angle_between(const glm::vec3& a, const glm::vec3& b) {
    const float len = glm::length(a) * glm::length(b);
    if (len < 1e-15f) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence
    // the clamp.
    const float c = glm::clamp(glm::dot(a, b) / len, -1.0f, 1.0f);
    return glm::degrees(glm::acos(c));
}

}  // namespace

void guided_golden_shot::on_start() {
    player = engine::world().find_with_tag(tags::Player);
}

// Disabling ends the shot's task; the process-wide flag and the player's controls must not
// stay as the unfinished shot left them.
void guided_golden_shot::on_disable() {
    // With no shot under way the controls are left as they are, so a disable at another time does
    // not switch them on.
    if (!aiming_) return;
    aiming_ = false;
    is_auto_shot = false;
    set_player_control(true);
}

void guided_golden_shot::show_objs(bool show) {
    for (const engine::NodeRef& obj : objs_to_disable) {
        if (engine::SceneNode* n = obj.get())
            n->set_active(show);
        else
            engine::log_info("guided_golden_shot Error : Obj not found");
    }
}

engine::SceneNode* guided_golden_shot::nearest_to_line_of_sight(const glm::vec3& from,
                                                                const glm::vec3& forward) {
    engine::SceneNode* best = nullptr;
    float best_angle = 0;
    for (engine::SceneNode* head : engine::world().find_all_with_tag(tags::head)) {
        // Distance plays no part: a far head 2 degrees off the line beats a near one 3 degrees
        // off. A head exactly at the starting point counts as angle 0.
        const float a = angle_between(head->transform().position() - from, forward);
        if (!best || a < best_angle) {
            best = head;
            best_angle = a;
        }
    }
    return best;
}

void guided_golden_shot::play_golden_shot() {
    show_objs(false);
    engine::SceneNode* p = player.get();
    engine::SceneNode* target =
        p ? nearest_to_line_of_sight(p->transform().position(), p->transform().forward()) : nullptr;
    // No player or no head node: the hidden objects come back and no flag is raised.
    if (!target) {
        show_objs(true);
        return;
    }
    // Raised before the task starts, so a disable during its first wait already cleans up.
    is_auto_shot = true;
    aiming_ = true;
    start_task(&guided_golden_shot::aim_and_shoot, target->ref());
}

// Kept between the calls: a disabled script is no longer found by a live-only search.
void guided_golden_shot::set_player_control(bool enabled) {
    if (engine::SceneNode* p = player.get()) {
        if (!look_script_) look_script_ = p->get_script<MouseLook>();
        if (!controller_) controller_ = p->get_script_in_children<engine::FirstPersonController>();
    }
    if (MouseLook* look = look_script_.get()) look->set_enabled(enabled);
    if (engine::FirstPersonController* c = controller_.get()) c->set_enabled(enabled);
}

engine::Task guided_golden_shot::aim_and_shoot(engine::NodeRef target) {
    engine::World& w = engine::world();
    co_await engine::wait_seconds(0.1);
    set_player_control(false);
    co_await engine::next_frame();
    // If the camera or the target is gone by now, the turn is skipped and the shot still goes
    // where the view points.
    if (engine::Camera* cam = engine::Camera::main())
        if (engine::SceneNode* t = target.get())
            cam->transform().look_at(t->transform().position());
    co_await engine::wait_seconds(0.15);
    // The message toggles the scope, so it is sent only when the scope is down.
    if (!Gun::Zooming) w.send(player.get(), msg::zoom_pressed);
    co_await engine::wait_seconds(0.15);
    show_objs(true);
    w.send(player.get(), msg::shoot_pressed);
    set_player_control(true);
    co_await engine::wait_seconds(0.2);
    // The rifle may have lowered this already; clearing it here covers a shot where it did not.
    is_auto_shot = false;
    aiming_ = false;
}

}  // namespace game

using game::guided_golden_shot;
ENGINE_REGISTER(guided_golden_shot, engine::NodeScript) {
    r.field("objs_to_disable", &guided_golden_shot::objs_to_disable);
    r.static_value("is_auto_shot", &guided_golden_shot::is_auto_shot);
    r.field("player", &guided_golden_shot::player);
    r.method<&guided_golden_shot::play_golden_shot>("play_golden_shot");
    r.method<&guided_golden_shot::aim_and_shoot>("aim_and_shoot");
}
