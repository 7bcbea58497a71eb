#pragma once
// Magazine display of the HUD: one icon per cartridge left in the rifle's magazine, and a
// shot-fired effect whenever the magazine is below its full size. The rifle reports with the
// quiet message "set_bullet_active" after every shot and every bolt cycle.
#include <vector>

#include "engine/core/node.h"

namespace game {

class clip_size_manager : public engine::NodeScript {
    ENGINE_SCRIPT(clip_size_manager)
  public:
    // Entry 0 is never switched; entries 1 to n show cartridges 1 to n.
    std::vector<engine::NodeRef> bullets;
    // Hides itself (its own script); only ever shown from here.
    engine::NodeRef fired_bullet_anim;
    int last_time_bullets = 0;  // full magazine of the selected weapon

    void set_bullet_active(int cartridges);

  protected:
    void on_start() override;
};

}  // namespace game
