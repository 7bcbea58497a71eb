#pragma once
// The lock view of one rifle's shop page: the price and buy button until it is owned.
#include <string>

#include "engine/core/node.h"

namespace game {

class guns : public engine::NodeScript {
    ENGINE_SCRIPT(guns)
  public:
    int this_weapon_no = 1;
    engine::NodeRef locked_obj;
    engine::NodeRef unlocked_obj;
    int max_upgrade_limit = 5;
    std::string weapon_string;

  protected:
    void on_create() override;
    void on_enable() override;
};

}  // namespace game
