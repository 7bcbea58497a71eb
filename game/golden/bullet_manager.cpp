/*
 * Holds the golden bullet's settings in one shared instance that other scripts read at the moment
 * they need them, such as the damage on arrival and the sound switch before each sound.
 */
#include "game/golden/bullet_manager.h"

#include "engine/core/world.h"
#include "game/progress/singleton.h"

namespace game {

bullet_manager* bullet_manager::Instance() {
    return Singleton<bullet_manager>::mInstance();
}

// An empty tag is ignored, so the previous one stays in force.
void bullet_manager::set_enemy_tag(const std::string& tag) {
    if (!tag.empty()) enemy_tag = tag;
}

void bullet_manager::set_bullet_damage_capacity(float capacity) {
    bullet_damage_capacity = capacity;
}

// Counts afresh on each call; no enemies at all also gives false.
bool bullet_manager::should_golden_bullet() const {
    return engine::world().find_all_with_tag(enemy_tag).size() == 1;
}

}  // namespace game

using game::bullet_manager;
ENGINE_REGISTER(bullet_manager, engine::NodeScript) {
    r.field("bullet_damage_capacity", &bullet_manager::bullet_damage_capacity);
    r.field("is_sound_on", &bullet_manager::is_sound_on);
    r.field("enemy_tag", &bullet_manager::enemy_tag);
    r.method<&bullet_manager::set_enemy_tag>("set_enemy_tag");
    r.method<&bullet_manager::set_bullet_damage_capacity>("set_bullet_damage_capacity");
    r.method<&bullet_manager::should_golden_bullet>("should_golden_bullet");
}
