#pragma once
// Moves its node along a path of points: the container node and its descendants in
// hierarchy order, starting from the nearest one. It loops over points 1 and up, or runs
// back and forth down to the container's own position when `should_repeat`.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/node.h"

namespace game {

class move_btmlinear_pts : public engine::NodeScript {
    ENGINE_SCRIPT(move_btmlinear_pts)
  public:
    engine::NodeRef pts_container;
    std::vector<engine::NodeRef> moving_pts;
    float speed = 10;
    engine::ScriptRef<engine::Animation> anim;
    bool can_upward_move = false;
    int current_pt = 0;
    bool is_moving = false;
    engine::NodeRef current_target;
    glm::vec3 current_target_pos{0};
    bool should_repeat = false;
    bool is_reached = false;

    // Bound to a scene event: a pause for the "up_anim" clip, a little faster afterwards.
    void play_anim();
    engine::Task wait_up_anim(float seconds);

  protected:
    void on_start() override;
    void on_update() override;

  private:
    void aim_at_current();
    void next_point();
};

}  // namespace game
