/*
 * Steers a marker toward a soldier's current position, read afresh each frame so that a moving
 * soldier is followed. The soldier has to be set before the first update, since an empty reference
 * destroys the marker.
 */
#include "game/tutorial/hint_mover.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"

namespace game {

void hint_mover::get_enemy_obj(engine::NodeRef soldier) {
    enemy_player = soldier;
}

void hint_mover::on_update() {
    const engine::SceneNode* soldier = enemy_player.get();
    if (!soldier) {
        engine::world().destroy(&node());
        return;
    }
    const float dt = static_cast<float>(engine::game_time().delta_time());
    const glm::vec3 to = soldier->transform().position();
    const glm::vec3 at = transform().position();
    const glm::vec3 gap = to - at;
    const float step = speed * dt;
    const float left = glm::length(gap);
    // Taking the target point itself for the last step avoids overshooting and dividing by a zero
    // gap. At speed 20 and 0.05 s the step is 1 unit.
    transform().set_position(left <= step ? to : at + gap / left * step);
    transform().rotate_local({kSpinDegreesPerSecond * dt, 0, 0});
    if (transform().position() == to) engine::world().destroy(&node());
}

}  // namespace game

using game::hint_mover;
ENGINE_REGISTER(hint_mover, engine::NodeScript) {
    r.field("enemy_player", &hint_mover::enemy_player);
    r.field("speed", &hint_mover::speed);
    r.method<&hint_mover::get_enemy_obj>("get_enemy_obj");
}
