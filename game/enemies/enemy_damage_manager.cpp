/*
 * Subtracts each amount from the health and asks for the node's removal once the total is 0 or
 * less, so an exact 0 counts.
 */
#include "game/enemies/enemy_damage_manager.h"

#include "engine/core/world.h"

namespace game {

void enemy_damage_manager::damage_is(float amount) {
    total_health -= amount;
    if (total_health <= 0) engine::world().destroy(&node());
}

}  // namespace game

using game::enemy_damage_manager;
ENGINE_REGISTER(enemy_damage_manager, engine::NodeScript) {
    r.field("total_health", &enemy_damage_manager::total_health);
    r.method<&enemy_damage_manager::damage_is>("damage_is");
}
