#pragma once
// A slowly turning sky, at a speed drawn once per scene.
#include "engine/core/node.h"

namespace game {

class sky_box_rotation : public engine::NodeScript {
    ENGINE_SCRIPT(sky_box_rotation)
  public:
    engine::NodeRef skybox;  // the node whose render settings hold the sky
    float speed = 0;

  protected:
    void on_start() override;
    void on_update() override;
};

}  // namespace game
