#pragma once
// A player bullet that flies in a straight line to a target point and hurts the first enemy
// hit volume (tag "Enemy") its trigger volume touches.
#include <glm/vec3.hpp>

#include "engine/core/node.h"

namespace game {

class player_bullet_mover : public engine::NodeScript {
    ENGINE_SCRIPT(player_bullet_mover)
  public:
    glm::vec3 target{0};  // world point; (0, 0, 0) means the template was never aimed

  protected:
    void on_start() override;
    void on_update() override;
    void on_trigger_enter(engine::SceneNode& other) override;

  private:
    bool lodged_ = false;
};

}  // namespace game
