#pragma once
// Small helpers shared by the soldier, spawner and path scripts: load-time warnings that name the
// node and the field at fault, template checks, straight-line moves, and reach into scripts of
// other subsystems by their registered type name.
#include <glm/vec3.hpp>
#include <optional>
#include <string_view>

#include "engine/core/assets.h"
#include "engine/core/node.h"

namespace game::soldiers {

// Writes a warning "<Type> on <node path>: <field>: <what>".
void warn(const engine::NodeScript& script, std::string_view field, std::string_view what);
// True when the template exists; otherwise warns (naming the missing file) and returns false.
// An empty reference is not warned about.
bool template_exists(const engine::NodeScript& script, std::string_view field,
                     const engine::TemplateRef& tmpl);
// `from` moved towards `to` by at most `step`, landing exactly on `to` when within reach.
glm::vec3 move_towards(const glm::vec3& from, const glm::vec3& to, float step);
// Turns a node about the vertical axis to face a point.
void face_horizontally(engine::SceneNode& node, const glm::vec3& point);
// A number field of the script registered as `type_name` on the node, if there is one (a
// script destroyed this frame still counts: it is read while its node's contacts are).
std::optional<double> number_field(const engine::SceneNode& node, std::string_view type_name,
                                   std::string_view field);
// Sets the aim point of a freshly cloned projectile: the "target" field of the first script
// on it that has one. The projectile's mover belongs to enemy fire; soldiers only aim it.
bool set_projectile_target(engine::SceneNode& projectile, const glm::vec3& target);

}  // namespace game::soldiers
