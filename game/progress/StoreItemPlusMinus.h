#pragma once
// A quantity chooser in an item-store category: shows one of its alternative offers.
#include <vector>

#include "engine/core/node.h"

namespace game {

class StoreItemPlusMinus : public engine::NodeScript {
    ENGINE_SCRIPT(StoreItemPlusMinus)
  public:
    std::vector<engine::NodeRef> items;
    int current = 0;

    void plus();
    void minus();

  protected:
    void on_start() override;

  private:
    void show(int index);
};

}  // namespace game
