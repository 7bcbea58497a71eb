#pragma once
// An older clip-size widget of the weapon shop that shows the level as pips; display only.
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class clip_size_controller : public engine::NodeScript {
    ENGINE_SCRIPT(clip_size_controller)
  public:
    int weapon_number = 1;
    int initial_value = 1;
    int final_value = 3;
    engine::ScriptRef<engine::Text> upgrade_price_text;
    engine::NodeRef upgrade_btn;
    std::vector<engine::NodeRef> blips;  // entry k = pip k; entry 0 unused
    std::vector<int> upgrade_prices;
    std::string weapon_name;  // n in decimal

  protected:
    void on_create() override;
    void on_enable() override;
};

}  // namespace game
