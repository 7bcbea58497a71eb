#pragma once
// Detaches its node from the parent before the first frame, keeping its place in the world.
#include "engine/core/node.h"

namespace game {

class disbale_parent : public engine::NodeScript {
    ENGINE_SCRIPT(disbale_parent)
  protected:
    void on_start() override { node().set_parent(nullptr, true); }
};

}  // namespace game
