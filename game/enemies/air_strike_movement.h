#pragma once
// The jet of an air strike: waits a moment behind the player, then flies over and destroys
// the level's enemies, soldiers one after another a tenth of a second apart.
#include <glm/vec3.hpp>

#include "engine/core/node.h"

namespace game {

class air_strike_movement : public engine::NodeScript {
    ENGINE_SCRIPT(air_strike_movement)
  public:
    static constexpr float kSpeed = 120;          // units per second of game time
    static constexpr double kBetweenKills = 0.1;  // seconds of game time
    static constexpr double kLife = 8;

    engine::NodeRef player_trans;
    glm::vec3 start_pos{0};
    glm::vec3 final_pos{0};
    bool can_move = false;
    bool call_destruction = false;

    void make_runable() { can_move = true; }
    engine::Task destruction();

  protected:
    void on_start() override;
    void on_update() override;
};

}  // namespace game
