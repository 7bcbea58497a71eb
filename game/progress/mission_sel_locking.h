#pragma once
// The mission selection panel: each mission opens once the star total reaches its value.
#include <vector>

#include "engine/core/node.h"

namespace game {

class mission_sel_locking : public engine::NodeScript {
    ENGINE_SCRIPT(mission_sel_locking)
  public:
    static inline int levels_in_mission = 50;
    int levels_unlocked = 1;
    std::vector<engine::NodeRef> mission_locked;    // per mission, the lock picture
    std::vector<engine::NodeRef> mission_unlocked;  // per mission, the open button
    int current_number_of_stars = 0;
    std::vector<int> unlock_values{0, 190, 390};  // stars needed per mission

    int cal_stars();

  protected:
    void on_enable() override;
};

}  // namespace game
