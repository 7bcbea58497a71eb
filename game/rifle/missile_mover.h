#pragma once
// Flies a launcher's projectile: straight along its forward axis, or turning toward the
// target the launcher locked, and ends it ("Active") when its life is over.
#include "engine/core/node.h"

namespace game {

class missile_mover : public engine::NodeScript {
    ENGINE_SCRIPT(missile_mover)
  public:
    float Speed = 80;      // units per second of game time
    float TurnSpeed = 90;  // degrees per second toward the target
    float LifeTime = 5;    // seconds of game time
    engine::NodeRef Owner;
    engine::NodeRef Target;

  protected:
    void on_start() override;
    void on_update() override;

  private:
    double born_ = 0;
};

}  // namespace game
