/*
 * Moves a node at constant speed from point to point. on_start flattens the container's subtree
 * into moving_pts and picks an index, aim_at_current turns the index into a fixed target position,
 * and on_update steps towards it. On arrival next_point changes the index and aims again.
 * is_moving gates the movement: play_anim clears it and its task sets it again after the clip.
 */
#include "game/enemies/move_btmlinear_pts.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/enemies/soldier_support.h"
#include "game/golden/golden_effect_controller.h"
#include "game/golden/guided_golden_shot.h"

namespace game {

namespace {
constexpr float kFarthest = 50000;  // the nearest-point search starts from this distance
constexpr float kSpeedUpAfterPause = 3;

// Adds a parent before its children, so the container is index 0 and the real points begin at 1.
void collect(engine::SceneNode* n, std::vector<engine::NodeRef>& out) {
    out.push_back(n);
    for (engine::SceneNode* child : n->children()) collect(child, out);
}
}  // namespace

void move_btmlinear_pts::on_start() {
    current_pt = 0;
    moving_pts.clear();
    if (engine::SceneNode* container = pts_container.get()) collect(container, moving_pts);
    const glm::vec3 here = transform().position();
    float best = kFarthest;
    // Stays 1 when no point lies within kFarthest; if the list holds only the container,
    // aim_at_current clamps it to 0.
    int nearest = 1;
    for (int i = 1; i < static_cast<int>(moving_pts.size()); ++i) {
        const engine::SceneNode* pt = moving_pts[i].get();
        if (!pt) continue;
        const float d = glm::distance(here, pt->transform().position());
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    current_pt = nearest;
    aim_at_current();
}

void move_btmlinear_pts::aim_at_current() {
    const int count = static_cast<int>(moving_pts.size());
    if (count == 0) {
        is_moving = false;
        return;
    }
    // next_point relies on this clamp too: for a list of one entry its turn-round gives count - 2
    // = -1, which becomes 0 here.
    if (current_pt < 0 || current_pt >= count) {
        current_pt = current_pt < 0 ? 0 : count - 1;
        engine::log_info("*** problem is with the lesser moving points");
    }
    current_target = moving_pts[current_pt];
    const engine::SceneNode* pt = current_target.get();
    // A point that no longer exists is replaced by the node's own position, so the next moving
    // update counts as an arrival and goes on to the following point.
    const glm::vec3 p = pt ? pt->transform().position() : transform().position();
    // The target is a snapshot: a point that moves later is not followed. Without can_upward_move
    // the node keeps the height it has now.
    current_target_pos = can_upward_move ? p : glm::vec3(p.x, transform().position().y, p.z);
    is_moving = true;
}

// With four entries the loop visits 1, 2, 3, 1, while should_repeat gives 1, 2, 3, 2, 1, 0, 1.
// is_reached is true on the way back.
void move_btmlinear_pts::next_point() {
    const int count = static_cast<int>(moving_pts.size());
    if (!should_repeat) {
        current_pt += 1;
        if (current_pt >= count) current_pt = 1;
    } else if (!is_reached) {
        current_pt += 1;
        if (current_pt >= count) {
            is_reached = true;
            current_pt = count - 2;
        }
    } else {
        current_pt -= 1;
        if (current_pt < 0) {
            is_reached = false;
            current_pt = 1;
        }
    }
    aim_at_current();
}

void move_btmlinear_pts::on_update() {
    // While either golden flag is set the node stands still but keeps its target, so it later
    // resumes the same leg.
    if (golden_effect_controller::is_golden_bullet || guided_golden_shot::is_auto_shot ||
        !is_moving)
        return;
    const float step = speed * static_cast<float>(engine::game_time().delta_time());
    const glm::vec3 pos = soldiers::move_towards(transform().position(), current_target_pos, step);
    transform().set_position(pos);
    // The exact comparison works because move_towards returns the target itself once it is within
    // one step.
    if (pos == current_target_pos) {
        is_moving = false;
        next_point();
    }
}

void move_btmlinear_pts::play_anim() {
    // Ignores calls during the pause, which would otherwise raise the speed again and start a
    // second wait.
    if (!is_moving) return;
    is_moving = false;
    // The increase is kept and adds up: from 10 to 13 after the first pause, 16 after the second.
    speed += kSpeedUpAfterPause;
    float length = 0;
    if (engine::Animation* a = anim.get()) {
        a->cross_fade("up_anim", 0.01f);
        length = a->length("up_anim");
    }
    start_task(&move_btmlinear_pts::wait_up_anim, length);
}

engine::Task move_btmlinear_pts::wait_up_anim(float seconds) {
    co_await engine::wait_seconds(seconds);
    // No new aim is needed, as current_target_pos still holds the point the node was heading for.
    is_moving = true;
}

}  // namespace game

using game::move_btmlinear_pts;
ENGINE_REGISTER(move_btmlinear_pts, engine::NodeScript) {
    r.field("pts_container", &move_btmlinear_pts::pts_container);
    r.field("moving_pts", &move_btmlinear_pts::moving_pts);
    r.field("speed", &move_btmlinear_pts::speed);
    r.field("anim", &move_btmlinear_pts::anim);
    r.field("can_upward_move", &move_btmlinear_pts::can_upward_move);
    r.field("current_pt", &move_btmlinear_pts::current_pt);
    r.field("is_moving", &move_btmlinear_pts::is_moving);
    r.field("current_target", &move_btmlinear_pts::current_target);
    r.field("current_target_pos", &move_btmlinear_pts::current_target_pos);
    r.field("should_repeat", &move_btmlinear_pts::should_repeat);
    r.field("is_reached", &move_btmlinear_pts::is_reached);
    r.method<&move_btmlinear_pts::play_anim>("play_anim");
    r.method<&move_btmlinear_pts::wait_up_anim>("wait_up_anim");
}
