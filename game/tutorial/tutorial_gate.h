#pragma once
// Keeps the tutorial's panels and aim watcher only where they teach: one level scene serves
// every level and battle, so on other levels, in a battle and once the tutorial has been
// completed the node switches itself off before its first frame.
#include <vector>

#include "engine/core/node.h"

namespace game {

class tutorial_gate : public engine::NodeScript {
    ENGINE_SCRIPT(tutorial_gate)
  public:
    std::vector<int> levels{1};

    bool keeps(int level, int game_mode, bool tutorial_done) const;

  protected:
    void on_start() override;
};

}  // namespace game
