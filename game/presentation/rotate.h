#pragma once
// A prop turning about one of its own axes, still while the golden shot plays out.
#include <string>

#include "engine/core/node.h"

namespace game {

class rotate : public engine::NodeScript {
    ENGINE_SCRIPT(rotate)
  public:
    std::string rotate_along = "y";
    float speed = 10;  // degrees per second

  protected:
    void on_update() override;

  private:
    bool reported_ = false;
};

}  // namespace game
