#pragma once
// The tutorial's hint launcher, on the node tagged "tut_manager": when a level starts, on the
// first three levels, it sends a flying marker from the camera to every enemy soldier.
#include "engine/core/node.h"

namespace game {

class tut_manager : public engine::NodeScript {
    ENGINE_SCRIPT(tut_manager)
  public:
    static constexpr int kLastHintLevel = 3;

    bool should_show_help = false;
    engine::NodeRef main_camera_obj;
    engine::PictureRef circle_tex;
    glm::vec4 circle_texR{0};
    engine::TemplateRef enemy_hint_obj;

    void custom_start();
    void stop_help();

  private:
    void launch_hints();
};

}  // namespace game
