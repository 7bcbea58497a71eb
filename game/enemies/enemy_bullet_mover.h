#pragma once
// An enemy projectile: flies straight to a fixed point and hurts the player when it passes
// into the player's body. A rocket also explodes, on contact and on arrival.
//
// The projectile has no physics body of its own: each frame it casts its path against the
// colliders of the player's layer, which meets the body once per entry (a ray that starts
// inside a shape does not hit it) and cannot skip a body between two frames. A moving body per
// projectile cost more than all the rest of a busy level.
#include <cstdint>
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

  private:
    void touch(engine::SceneNode& other);
    bool near_player(const glm::vec3& from, const glm::vec3& to) const;
    engine::NodeRef player_;
    uint32_t body_layers_ = 0;  // the player's layer
};

}  // namespace game
