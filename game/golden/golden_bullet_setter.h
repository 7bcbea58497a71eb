#pragma once
// On a level node: a level starts with no golden bullet flight in progress, whatever a
// previous scene left behind in the process-wide flag.
#include "engine/core/node.h"

namespace game {

class golden_bullet_setter : public engine::NodeScript {
    ENGINE_SCRIPT(golden_bullet_setter)
  protected:
    void on_start() override;
};

}  // namespace game
