#pragma once
// A counter widget of the menus: the coin balance, an item count or the star total.
#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

enum class value_type { coins = 0, stars = 1, medic = 2, airstrike = 3, rocket = 4 };
ENGINE_ENUM_NAMES(value_type, "coins", "stars", "medic", "airstrike", "rocket");

class show_values : public engine::NodeScript {
    ENGINE_SCRIPT(show_values)
  public:
    value_type kind = value_type::coins;  // the scene field "type"
    int coins_count = 0;
    int medic = 0;
    int airstrike = 0;
    int rocket = 0;
    engine::ScriptRef<engine::Text> text;
    int total_str = 0;  // the star total

    void show();

  protected:
    void on_create() override;
    void on_enable() override { show(); }
    void on_start() override { show(); }
};

}  // namespace game
