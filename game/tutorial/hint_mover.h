#pragma once
// A tutorial hint marker: flies from where it was made to one enemy soldier, spinning, and
// goes away on arrival or when the soldier is gone.
#include "engine/core/node.h"

namespace game {

class hint_mover : public engine::NodeScript {
    ENGINE_SCRIPT(hint_mover)
  public:
    static constexpr float kSpinDegreesPerSecond = 100;

    engine::NodeRef enemy_player;
    float speed = 20;

    void get_enemy_obj(engine::NodeRef soldier);

  protected:
    void on_update() override;
};

}  // namespace game
