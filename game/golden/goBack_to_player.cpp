/*
 * Waits idle until start_backing names a node to face, then moves a little closer to the player
 * each update. Arrival clears the shared golden bullet flag and destroys this node, so one
 * instance serves a single return.
 */
#include "game/golden/goBack_to_player.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/golden/golden_effect_controller.h"

namespace game {

namespace {
constexpr float kCloseEnough = 5;
}

// The camera is part of a template cloned at run time, so it cannot name a scene node.
void goBack_to_player::find_player() {
    // A player already set is kept; the tag search only fills an empty reference.
    if (!player_trans) player_trans = engine::world().find_with_tag(tags::Player);
}

void goBack_to_player::on_start() {
    find_player();
}

void goBack_to_player::start_backing(engine::SceneNode* look_at) {
    start_going_back = true;
    target_obj = look_at;
    find_player();
}

void goBack_to_player::on_update() {
    if (!start_going_back) return;
    engine::Transform& t = transform();
    // Once the faced node is gone, the camera keeps its last rotation and flies on.
    if (engine::SceneNode* target = target_obj.get()) t.look_at(target->transform().position());
    engine::SceneNode* player = player_trans.get();
    // Without a player to return to, the cinematic ends where the camera is.
    float left = 0;
    if (player) {
        const glm::vec3 to = player->transform().position();
        const glm::vec3 from = t.position();
        const float dist = glm::distance(from, to);
        const float step = speed * static_cast<float>(engine::game_time().delta_time());
        // At speed 100 and a dt of 0.02 the step is 2 units. Taking the player's position when
        // within a step prevents overshoot and also avoids dividing by a zero distance.
        t.set_position(dist <= step ? to : from + (to - from) * (step / dist));
        left = glm::distance(t.position(), to);
    }
    if (left <= kCloseEnough) {
        start_going_back = false;
        golden_effect_controller::is_golden_bullet = false;
        engine::world().destroy(&node());
    }
}

}  // namespace game

using game::goBack_to_player;
ENGINE_REGISTER(goBack_to_player, engine::NodeScript) {
    r.field("start_going_back", &goBack_to_player::start_going_back);
    r.field("speed", &goBack_to_player::speed);
    r.field("target_obj", &goBack_to_player::target_obj);
    r.field("player_trans", &goBack_to_player::player_trans);
    r.method<&goBack_to_player::start_backing>("start_backing");
}
