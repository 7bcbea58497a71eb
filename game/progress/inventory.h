#pragma once
// One upgrade widget of the weapon shop: the level of one statistic of one rifle, its bar,
// the next level's price and the button that buys it.
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class inventory : public engine::NodeScript {
    ENGINE_SCRIPT(inventory)
  public:
    std::string inventory_name;  // "clipsize", "damage" or "zoom"
    int weapon_number = 1;
    int initial_value = 1;
    int final_value = 3;
    engine::ScriptRef<engine::Text> upgrade_price_text;
    engine::NodeRef upgrade_btn;
    engine::NodeRef not_enough_coinobj;
    engine::ScriptRef<engine::Image> fill_bar;
    std::vector<int> upgrade_prices;  // entry k = price of reaching level k
    std::string weapon_name;          // the store key
    int next_invent_no = 0;

    void upgrade_pressed();
    void refresh();

  protected:
    void on_create() override;
    void on_enable() override { refresh(); }
};

}  // namespace game
