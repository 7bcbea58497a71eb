#pragma once
// Level definition: the goals and layout of one environment, on the root of every cloned
// environment (tag "env"). Every value is set per environment by the level designer.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/node.h"

namespace game {

class array_start_pos : public engine::NodeScript {
    ENGINE_SCRIPT(array_start_pos)
  public:
    int require_score = 0;
    int total_bullets = 0;
    float total_time = 0;
    int more_than_rings = 0;
    int more_than_value = 0;
    int save_bullets = 0;
    float star_time = 0;
    int number_of_rounds = 0;
    bool is_wind = false;
    engine::NodeRef player_start_pos;
    // x: largest yaw, y: smallest yaw, z: yaw the view swings to at start.
    glm::vec3 rot_x_limits{-360, 360, 0};
    glm::vec3 AI_rot_values_x{-360, 360, 0};
    glm::vec3 AI_rot_values_y{-360, 360, 0};
    std::vector<engine::NodeRef> array_enemy_pos;
    std::vector<int> level_elements;
    bool should_not_fog = false;

  protected:
    // Stands the player rig on this environment's start point (rotation unchanged).
    void on_create() override;
};

}  // namespace game
