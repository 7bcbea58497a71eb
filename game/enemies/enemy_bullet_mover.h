#pragma once
// An enemy projectile: flies straight to a fixed point and hurts the player when it passes
// through the player's volume. A rocket also explodes, on contact and on arrival.
#include <glm/vec3.hpp>

#include "engine/core/node.h"

namespace game {

class enemy_bullet_mover : public engine::NodeScript {
    ENGINE_SCRIPT(enemy_bullet_mover)
  public:
    static constexpr float kSpeed = 150;  // units per second of game time

    glm::vec3 target{0};  // (0, 0, 0): not aimed yet; the shooter sets it after cloning
    float damage = 2;
    bool is_rocket = false;

    // Damage of a plain bullet on a level: half the level number, from 2 to 5.
    static float level_damage(int level_no);

  protected:
    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_trigger_enter(engine::SceneNode& other) override;
};

}  // namespace game
