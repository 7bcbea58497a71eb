#pragma once
// Level scenery drawn cheaply: no mesh casts or receives shadows, and mesh colliders go.
#include "engine/core/node.h"

namespace game {

class env_component_toner : public engine::NodeScript {
    ENGINE_SCRIPT(env_component_toner)
  protected:
    void on_start() override;
};

}  // namespace game
