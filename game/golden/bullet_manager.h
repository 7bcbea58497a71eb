#pragma once
// Scene-wide settings of the golden bullet: damage handed to the hit, whether its sounds
// play, and which tag counts as an enemy. Reached through Singleton<bullet_manager>.
#include <string>

#include "engine/core/node.h"

namespace game {

class bullet_manager : public engine::NodeScript {
    ENGINE_SCRIPT(bullet_manager)
  public:
    float bullet_damage_capacity = 100;
    bool is_sound_on = true;
    std::string enemy_tag = "enemy_soldier";

    // The scene's one instance (adopted on first use), or a fresh one kept across loads
    // when the scene has none.
    static bullet_manager* Instance();

    void set_enemy_tag(const std::string& tag);
    void set_bullet_damage_capacity(float capacity);
    // True when exactly one live node carries `enemy_tag`.
    bool should_golden_bullet() const;
};

}  // namespace game
