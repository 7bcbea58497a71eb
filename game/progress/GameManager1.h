#pragma once
// Process-wide sound and menu flags; the node's script loads the mute flags when created.
#include "engine/core/node.h"

namespace game {

class GameManager1 : public engine::NodeScript {
    ENGINE_SCRIPT(GameManager1)
  public:
    static inline bool isMusicMute = false;
    static inline bool isSoundMute = false;
    static inline bool make_weapon_selection = false;

    // Each flag is true exactly when its key reads "yes"; a missing key counts as "no".
    static void load_mute_flags();

  protected:
    void on_create() override { load_mute_flags(); }
};

}  // namespace game
