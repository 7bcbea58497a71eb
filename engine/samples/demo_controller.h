#pragma once
// The demo scene's one script: its button drops the box again and the HUD counts drops.
#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace engine {

class demo_controller : public NodeScript {
    ENGINE_SCRIPT(demo_controller)
  public:
    NodeRef box;
    ScriptRef<Text> counter;
    glm::vec3 dropFrom{0, 6, 8};
    int drops = 0;

    void drop_box();

  protected:
    void on_start() override { show(); }

  private:
    void show();
};

}  // namespace engine
