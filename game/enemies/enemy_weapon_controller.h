#pragma once
// A mounted enemy weapon (on a vehicle, say): checks every fifth frame whether the player has
// come within range, then fires for good. A rocket-armed weapon switches at random between
// bursts of bullets and single rockets.
#include <glm/vec3.hpp>
#include <limits>

#include "engine/core/assets.h"
#include "engine/core/node.h"

namespace game {

class InGameGUI;

class enemy_weapon_controller : public engine::NodeScript {
    ENGINE_SCRIPT(enemy_weapon_controller)
  public:
    static constexpr int kRangeCheckFrames = 5;
    static constexpr int kBurst = 50;  // bullets before the next toss of a rocket-armed weapon

    engine::NodeRef player;
    glm::vec3 player_pos{0};  // recorded before the first frame; all aiming uses it
    int counter = 0;
    bool can_fire = false;
    float next_fire_time = 0;
    float simple_fire_rate = 0;
    float rocket_fire_rate = 3;
    bool fire_rocket_on = false;
    int number_of_fire = 0;
    engine::ScriptRef<InGameGUI> gui_script;
    int bullet_counter = 0;
    float fire_rate = 0.04f;
    float min_distance = 0;
    engine::TemplateRef bullet;
    engine::NodeRef bullet_pos;
    bool has_rocket = false;
    engine::TemplateRef rocket;

    void start_firing() { can_fire = true; }

  protected:
    void on_start() override;
    void on_update() override;

  private:
    void shot_step();
    engine::SceneNode* fire(const engine::TemplateRef& projectile, const glm::vec3& aim);
    void mode_check(int limit);
    void choose_mode();
    glm::vec3 faced_from_{std::numeric_limits<float>::quiet_NaN()};
};

}  // namespace game
