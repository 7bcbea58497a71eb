#pragma once
// Buttons that carry a product's store identifier open its store page.
#include <string>

#include "engine/core/node.h"

namespace game {

class open_adv_games : public engine::NodeScript {
    ENGINE_SCRIPT(open_adv_games)
  public:
    void open_link(const std::string& pkg_id);
};

}  // namespace game
