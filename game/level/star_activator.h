#pragma once
// The star row of a level button: shows the first `count` stars.
#include <vector>

#include "engine/core/node.h"

namespace game {

class star_activator : public engine::NodeScript {
    ENGINE_SCRIPT(star_activator)
  public:
    std::vector<engine::NodeRef> stars;

    void activate_stars(int count);
};

}  // namespace game
