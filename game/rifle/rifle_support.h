#pragma once
// Small helpers shared by the rifle and aiming scripts: lookups that may find nothing, and
// two step functions whose exact behaviour the aiming rules depend on (a move-toward that
// lands on its target, and a clamp whose bounds a designer may give in the wrong order).
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/registry.h"

namespace game::rifle {

// The first live node with the tag, or null.
engine::SceneNode* tagged(std::string_view tag);
// Sends a voice line (plain) when the node tagged "interactive_sound" exists.
void send_voice(const engine::MessageName& line);

// Moves toward the target by at most max_delta, landing on it exactly.
float move_towards(float current, float target, float max_delta);
// Below lo gives lo, else above hi gives hi: with lo > hi every value below lo gives lo.
float clamp_lo_hi(float value, float lo, float hi);

}  // namespace game::rifle
