#include "game/golden/golden_bullet_starter.h"

#include "engine/core/world.h"

namespace game {

namespace {

// Messages between the golden bullet's own scripts.
const engine::MessageName play_fire_sound("play_fire_sound");
const engine::MessageName start_moving("start_moving");
const engine::MessageName play_moving_sound("play_moving_sound");

}  // namespace

void golden_bullet_starter::on_enable() {
    engine::world().send(&node(), play_fire_sound);
}

void golden_bullet_starter::on_start() {
    engine::World& w = engine::world();
    if (engine::SceneNode* b = barrel_obj.get()) b->set_parent(nullptr);
    if (engine::SceneNode* m = muzzle.get()) m->set_parent(nullptr);
    reached = true;
    if (engine::SceneNode* m = muzzle.get()) {
        m->set_active(true);
        w.destroy(m, 1.0);
    }
    w.send(&node(), start_moving);
    if (engine::SceneNode* b = barrel_obj.get()) w.destroy(b, 0.5);
    w.send(&node(), play_moving_sound);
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
