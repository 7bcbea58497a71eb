#pragma once
// The bridge to the phone's share sheet: on Android it shares this game with the rate link;
// elsewhere it does nothing.
#include "engine/core/node.h"

namespace game {

class Share : public engine::NodeScript {
    ENGINE_SCRIPT(Share)
  public:
    void share_game();

  protected:
    void on_start() override;
};

}  // namespace game
