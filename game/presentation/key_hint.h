#pragma once
// A key hint ("(F)", the pause panel's key help): shown only on a device whose input
// includes a keyboard; on a touch device without one it hides itself whenever it is shown.
#include "engine/core/node.h"

namespace game {

class key_hint : public engine::NodeScript {
    ENGINE_SCRIPT(key_hint)
  protected:
    void on_enable() override;
};

}  // namespace game
