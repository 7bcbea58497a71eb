#pragma once
// A notice that hides itself a while after each showing.
#include "engine/core/node.h"

namespace game {

class diable_after : public engine::NodeScript {
    ENGINE_SCRIPT(diable_after)
  public:
    float disable_after = 1.5f;

    void disable();

  protected:
    void on_enable() override;
};

}  // namespace game
