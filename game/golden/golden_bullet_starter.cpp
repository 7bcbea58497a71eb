/*
 * Launches the bullet in two steps: enabling it requests the fire sound, and starting it detaches
 * the flash pieces, begins the flight and requests the moving sound.
 */
#include "game/golden/golden_bullet_starter.h"

#include "engine/core/world.h"
#include "game/core/names.h"

namespace game {

void golden_bullet_starter::on_enable() {
    engine::world().send(&node(), msg::play_fire_sound);
}

void golden_bullet_starter::on_start() {
    engine::World& w = engine::world();
    // Both pieces are detached before the flight begins, or they would travel with the bullet.
    if (engine::SceneNode* b = barrel_obj.get()) b->set_parent(nullptr);
    if (engine::SceneNode* m = muzzle.get()) m->set_parent(nullptr);
    reached = true;
    if (engine::SceneNode* m = muzzle.get()) {
        m->set_active(true);
        // Removal is delayed so the effect can be seen; once detached, the piece no longer goes
        // away with the bullet.
        w.destroy(m, 1.0);
    }
    w.send(&node(), msg::start_moving);
    if (engine::SceneNode* b = barrel_obj.get()) w.destroy(b, 0.5);
    w.send(&node(), msg::play_moving_sound);
}

}  // namespace game

using game::golden_bullet_starter;
ENGINE_REGISTER(golden_bullet_starter, engine::NodeScript) {
    r.field("barrel_obj", &golden_bullet_starter::barrel_obj);
    r.field("start", &golden_bullet_starter::start);
    r.field("end", &golden_bullet_starter::end);
    r.field("muzzle", &golden_bullet_starter::muzzle);
    r.field("speed", &golden_bullet_starter::speed);
    r.field("reached", &golden_bullet_starter::reached);
}
