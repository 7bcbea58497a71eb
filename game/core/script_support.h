#pragma once
// Helpers every subsystem shares: lookups that may find nothing, null-safe reach into
// scripts of subsystems that may not be part of the scene (voice player, bot manager,
// ads, analytics...), and a move-toward whose exact landing the aiming and slow-motion
// rules depend on. Names passed as strings come from game/core/names.h.
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace game {

// The first live node with the tag, or null.
engine::SceneNode* tagged(std::string_view tag);
// Sends a voice line (plain) when the node tagged "interactive_sound" exists.
void send_voice(const engine::MessageName& line);
// Shows or hides a node when it is set.
void set_active(const engine::NodeRef& node, bool active);
// Moves toward the target by at most max_delta, landing on it exactly.
float move_towards(float current, float target, float max_delta);

// A script of the type registered under `type_name` on `node`, or null when the node, the
// type or the script is missing.
engine::NodeScript* script_on(engine::SceneNode* node, std::string_view type_name);
// The first live script of that type in the scene, or null.
engine::NodeScript* find_script_named(std::string_view type_name);
// Calls a method when the script exists (a script without the method logs a warning);
// false otherwise.
bool call_if(engine::NodeScript* script, const engine::MessageName& method,
             const engine::Value& arg = {});
// Enables or disables every script of that type on the node.
void enable_scripts(engine::SceneNode* node, std::string_view type_name, bool enabled);
// The text in the chosen language, or the text itself when no language manager runs.
std::string translated(const std::string& text);
// Process-wide values of other scripts ("Class.field"); missing ones read as false / do
// nothing, with a warning when the class is part of the build (a misspelt field).
bool static_flag(std::string_view name);
void set_static(std::string_view name, const engine::json& value);

}  // namespace game
