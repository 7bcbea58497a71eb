#pragma once
// Small helpers shared by the enemy-fire, player-health and support-item scripts.
#include <glm/vec3.hpp>

#include "engine/core/node.h"
#include "engine/core/registry.h"

namespace game::enemies {

// Moves toward the target by at most max_delta, landing on it exactly.
glm::vec3 move_towards(const glm::vec3& current, const glm::vec3& target, float max_delta);
// Turns a node to look at a point; nothing when the point is where the node is.
void face(engine::SceneNode& node, const glm::vec3& point);
// Sends a message to the main camera's node, no receiver required.
void tell_main_camera(const engine::MessageName& message);

}  // namespace game::enemies
