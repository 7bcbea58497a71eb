#pragma once
// A simple destructible enemy: it loses what it is dealt and is removed at 0 health.
#include "engine/core/node.h"

namespace game {

class enemy_damage_manager : public engine::NodeScript {
    ENGINE_SCRIPT(enemy_damage_manager)
  public:
    float total_health = 100;

    void damage_is(float amount);
};

}  // namespace game
