#pragma once
// A hit volume of an enemy (tag "Enemy", head or body): passes the damage messages that
// bullets and launcher projectiles send to the volume on to the soldier it belongs to.
#include <glm/vec3.hpp>

#include "engine/core/node.h"

namespace game {

class enemy_controller;

class enemy_hit_volume : public engine::NodeScript {
    ENGINE_SCRIPT(enemy_hit_volume)
  public:
    void damage();
    void damage_is(float amount);
    void explode(glm::vec3 centre);

  private:
    enemy_controller* soldier() const;
};

}  // namespace game
