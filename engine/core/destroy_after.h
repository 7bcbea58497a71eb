#pragma once
// Removes its node a set number of seconds of game time after the node is created: for
// effects and debris that play out and are done.
#include "engine/core/node.h"

namespace engine {

class DestroyAfter : public NodeScript {
    ENGINE_SCRIPT(DestroyAfter)
  public:
    float seconds = 2;

  protected:
    void on_create() override;
};

}  // namespace engine
