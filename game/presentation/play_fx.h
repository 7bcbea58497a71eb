#pragma once
// The click player on the main camera's node: every menu and shop button sends it "Click".
#include "engine/core/assets.h"
#include "engine/core/node.h"

namespace game {

class play_fx : public engine::NodeScript {
    ENGINE_SCRIPT(play_fx)
  public:
    engine::ClipRef click_sound;

    void Click();
};

}  // namespace game
