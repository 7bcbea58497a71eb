/*
 * Stateless helpers: a capped step, a guarded turn and an optional notice to the camera.
 */
#include "game/enemies/fire_support.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/core/script_support.h"

namespace game::enemies {

glm::vec3 move_towards(const glm::vec3& current, const glm::vec3& target, float max_delta) {
    const glm::vec3 to = target - current;
    const float dist = glm::length(to);
    // The zero test covers a negative max_delta, where the first test fails for equal points and
    // the division below would be 0 / 0.
    if (dist <= max_delta || dist == 0) return target;
    return current + to / dist * max_delta;
}

void face(engine::SceneNode& node, const glm::vec3& point) {
    if (point != node.transform().position()) node.transform().look_at(point);
}

void tell_main_camera(const engine::MessageName& message) {
    if (engine::SceneNode* cam = tagged(tags::MainCamera))
        engine::world().send(cam, message, {}, engine::SendMode::Quiet);
}

}  // namespace game::enemies
