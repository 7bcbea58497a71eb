#pragma once
// The click every menu and shop button asks for, on the main camera's node.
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
