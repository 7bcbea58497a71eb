#pragma once
// The golden bullet's launch: the muzzle flash and barrel piece are left behind at the rifle
// and the flight is started.
#include "engine/core/node.h"

namespace game {

class golden_bullet_starter : public engine::NodeScript {
    ENGINE_SCRIPT(golden_bullet_starter)
  public:
    engine::NodeRef barrel_obj;  // barrel-flash piece, left behind for 0.5 s
    engine::NodeRef start;       // not used by the launch
    engine::NodeRef end;         // not used by the launch
    engine::NodeRef muzzle;      // muzzle effect, shown and left behind for 1 s
    float speed = 0;             // not used by the launch
    bool reached = false;

  protected:
    void on_enable() override;
    void on_start() override;
};

}  // namespace game
