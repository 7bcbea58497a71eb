/*
 * Turns a wind pair (x, y) into the angle and strength that the level controller displays. At
 * start it looks up that controller and the environment; only when is_wind is set does it fix the
 * wind range and start the task that sends UpdateWind to the gun node a frame later. WindUpdate
 * scales by that range, so it relies on on_start having set it first.
 */
#include "game/rifle/WindManager.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/task.h"
#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/InGameGUI.h"
#include "game/level/array_start_pos.h"

namespace game {

namespace {
constexpr float kWindRange = 50;
}

void WindManager::on_start() {
    if (engine::SceneNode* gui = tagged(tags::ingamegui))
        level_controller = gui->get_script<InGameGUI>();
    engine::SceneNode* env = tagged(tags::env);
    const array_start_pos* def = env ? env->get_script<array_start_pos>() : nullptr;
    isWind = def && def->is_wind;
    if (!isWind) return;
    min_wind_x = min_wind_y = -kWindRange;
    max_wind_x = max_wind_y = kWindRange;
    start_task(calls::updatewindcall);
}

engine::Task WindManager::updatewindcall() {
    co_await engine::next_frame();
    engine::world().send(tagged(tags::gun), msg::UpdateWind);
}

float WindManager::wind_angle(float x, float y) {
    const glm::vec2 v(x, y);
    const float len = glm::length(v);
    if (len == 0) return 0;
    // Rounding can carry the quotient just past 1, where acos gives NaN. Both (3, 0) and (-3, 0)
    // come out as 90 degrees here; display_angle adds the sign.
    const float c = std::clamp(v.y / len, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

void WindManager::WindUpdate(float x_val, float y_val) {
    // Maps the range onto -1..1: with -50..50, an x of 25 gives 75 / 100 * 2 - 1 = 0.5. The larger
    // magnitude becomes the strength, so (25, -40) gives 0.8.
    const float nx = (x_val - min_wind_x) / (max_wind_x - min_wind_x) * 2 - 1;
    const float ny = (y_val - min_wind_y) / (max_wind_y - min_wind_y) * 2 - 1;
    windIntensity = std::max(std::fabs(nx), std::fabs(ny));
    if (InGameGUI* gui = level_controller.get())
        gui->WindUpdateParameters(display_angle(x_val, y_val), windIntensity);
}

}  // namespace game

using game::WindManager;
ENGINE_REGISTER(WindManager, engine::NodeScript) {
    r.field("min_wind_x", &WindManager::min_wind_x);
    r.field("max_wind_x", &WindManager::max_wind_x);
    r.field("min_wind_y", &WindManager::min_wind_y);
    r.field("max_wind_y", &WindManager::max_wind_y);
    r.field("windIntensity", &WindManager::windIntensity);
    r.field("isWind", &WindManager::isWind);
    r.field("level_controller", &WindManager::level_controller);
    r.method<&WindManager::updatewindcall>("updatewindcall");
}
