#pragma once
// The player's input relay, on the node tagged "Player": the level's Shoot and Zoom buttons
// call it, and the automatic shots send it "shoot_pressed" and "zoom_pressed"; both go on to
// the rifle holder of the rig.
#include "engine/core/node.h"

namespace game {

class GunHanddle;

class input_relay : public engine::NodeScript {
    ENGINE_SCRIPT(input_relay)
  public:
    engine::ScriptRef<GunHanddle> gun_holder;  // found on first use when not set

    void shoot_pressed();
    void zoom_pressed();

  private:
    GunHanddle* holder();
};

}  // namespace game
