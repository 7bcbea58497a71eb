#pragma once
// Plays one of the node's animation clips slowed down.
#include <string>

#include "engine/core/node.h"

namespace game {

class animation_acc_time : public engine::NodeScript {
    ENGINE_SCRIPT(animation_acc_time)
  public:
    engine::NodeRef anim_com;  // the node with the Animation; empty: this node
    std::string animation_name;

  protected:
    void on_start() override;
};

}  // namespace game
