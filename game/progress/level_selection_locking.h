#pragma once
// The level selection panel: opens the chosen mission's positions up to the highest
// unlocked level and shows each open level's best stars.
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace game {

class level_selection_locking : public engine::NodeScript {
    ENGINE_SCRIPT(level_selection_locking)
  public:
    int mission_selected = 0;
    int levels_unlocked = 1;
    std::string levels_star_string;
    std::vector<engine::NodeRef> unlocked_levels;  // entry p: the button of position p
    std::vector<engine::NodeRef> locked_levels;    // entry p: the lock over position p

    // Open positions of mission m when `unlocked` is the highest unlocked global level.
    static int open_positions(int unlocked, int mission);

  protected:
    void on_enable() override;
};

}  // namespace game
