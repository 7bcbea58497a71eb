#pragma once
// Health of destructible scenery and vehicles: takes the damage projectiles deal ("damage_is"),
// and at no health leaves its wreck effect and removes its node.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/node.h"

namespace game {

class damage_receiver : public engine::NodeScript {
    ENGINE_SCRIPT(damage_receiver)
  public:
    float health = 100;
    engine::TemplateRef Effect;              // cloned where the node was
    std::vector<engine::ClipRef> HitSounds;  // one at random per hit, at the node

    void damage_is(float amount);
};

}  // namespace game
