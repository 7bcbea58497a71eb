#pragma once
// The soldiers' walk destinations of a level, on the node tagged "dest_pos".
#include <vector>

#include "engine/core/node.h"

namespace game {

class dest_positions : public engine::NodeScript {
    ENGINE_SCRIPT(dest_positions)
  public:
    std::vector<engine::NodeRef> dest_pos;
};

}  // namespace game
