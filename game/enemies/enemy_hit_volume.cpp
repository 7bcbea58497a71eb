/*
 * Forwards each damage message to the soldier that owns the volume, which applies its own rules
 * for death and reach.
 */
#include "game/enemies/enemy_hit_volume.h"

#include "game/enemies/enemy_controller.h"

namespace game {

// Climbs from this node towards the root and takes the first controller it meets. Without one the
// result is null and the callers drop the message.
enemy_controller* enemy_hit_volume::soldier() const {
    for (engine::SceneNode* n = &node(); n; n = n->parent())
        if (auto* s = n->get_script<enemy_controller>()) return s;
    return nullptr;
}

void enemy_hit_volume::damage() {
    if (enemy_controller* s = soldier()) s->damage();
}

void enemy_hit_volume::damage_is(float amount) {
    if (enemy_controller* s = soldier()) s->damage_is(amount);
}

void enemy_hit_volume::explode(glm::vec3 centre) {
    if (enemy_controller* s = soldier()) s->explode(centre);
}

}  // namespace game

using game::enemy_hit_volume;
ENGINE_REGISTER(enemy_hit_volume, engine::NodeScript) {
    r.method<&enemy_hit_volume::damage>("damage");
    r.method<&enemy_hit_volume::damage_is>("damage_is");
    r.method<&enemy_hit_volume::explode>("explode");
}
