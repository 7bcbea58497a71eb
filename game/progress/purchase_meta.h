#pragma once
// One offer button of the item store: what it sells, how many and for how many coins.
#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class purchase_meta : public engine::NodeScript {
    ENGINE_SCRIPT(purchase_meta)
  public:
    engine::ScriptRef<engine::Text> text_label;
    int number_of_items = 0;
    int price = 0;

  protected:
    void on_start() override;
};

}  // namespace game
