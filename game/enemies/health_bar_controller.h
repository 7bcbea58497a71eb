#pragma once
// A soldier's health bar: the foreground bar shrinks towards its left end as health drops.
#include "engine/core/node.h"
#include "engine/scene_render/mesh_renderer.h"

namespace game {

class health_bar_controller : public engine::NodeScript {
    ENGINE_SCRIPT(health_bar_controller)
  public:
    engine::ScriptRef<engine::MeshRenderer> fg_image_bar;
    engine::NodeRef fg_object;

    void change_health(int health);

  protected:
    void on_create() override;
};

}  // namespace game
