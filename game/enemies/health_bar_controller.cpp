/*
 * Shows health from 0 to 100 by scaling a bar along x and shifting it to match; values outside
 * that range are clamped.
 */
#include "game/enemies/health_bar_controller.h"

#include <algorithm>

namespace game {

void health_bar_controller::on_create() {
    fg_image_bar = node().get_script<engine::MeshRenderer>();
}

void health_bar_controller::change_health(int health) {
    engine::SceneNode* bar = fg_object.get();
    if (!bar) return;
    const float v = std::clamp(static_cast<float>(health) / 100.0f, 0.0f, 1.0f);
    bar->transform().set_local_scale({v, 1, 1});
    // Health 40 gives v = 0.4 and x = -0.9, which holds the left end still for a centred bar 3
    // units wide.
    bar->transform().set_local_position({-1.5f * (1 - v), 0, 0});
}

}  // namespace game

using game::health_bar_controller;
ENGINE_REGISTER(health_bar_controller, engine::NodeScript) {
    r.field("fg_image_bar", &health_bar_controller::fg_image_bar);
    r.field("fg_object", &health_bar_controller::fg_object);
    r.method<&health_bar_controller::change_health>("change_health");
}
