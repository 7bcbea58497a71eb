/*
 * Turns the sky by writing its "_Rotation" value every frame. on_start replaces any speed set in
 * the scene with a random one, whose sign decides the direction.
 */
#include "game/presentation/sky_box_rotation.h"

#include "engine/core/world.h"
#include "engine/fx/effects_random.h"
#include "engine/scene_render/mesh_renderer.h"

namespace game {

void sky_box_rotation::on_start() {
    if (auto* rs = engine::RenderSettings::current()) skybox = engine::NodeRef(&rs->node());
    speed = engine::fx::effects_random().range_float(-3.5f, 3.5f);
}

void sky_box_rotation::on_update() {
    engine::SceneNode* sky = skybox.get();
    auto* rs = sky ? sky->get_script<engine::RenderSettings>() : nullptr;
    // The angle is computed from total time, not accumulated, so at speed 3 it is 30 after ten
    // seconds.
    if (rs) rs->set_sky_float("_Rotation", static_cast<float>(engine::game_time().time()) * speed);
}

}  // namespace game

using game::sky_box_rotation;
ENGINE_REGISTER(sky_box_rotation, engine::NodeScript) {
    r.field("skybox", &sky_box_rotation::skybox);
    r.field("speed", &sky_box_rotation::speed);
}
