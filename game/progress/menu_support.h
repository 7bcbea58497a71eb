#pragma once
// Helpers shared by the menu scripts: the click every menu button ends with and the star
// total over the three missions.
#include <string>

#include "engine/core/node.h"
#include "engine/core/script.h"

namespace game::menu {

inline constexpr int kLevelsInMission = 50;

// "Click" to the main camera's node. Plain mode logs when no click player answers; the
// caller carries on either way.
void send_click(engine::SendMode mode = engine::SendMode::Plain);

// The digit of level position p (1 to 50) in a star string, 0 when missing or not a digit.
int star_digit(const std::string& stars, int position);
// Sum of positions 1 to 50 of "stars_value1", "stars_value2" and "stars_value3".
int star_total();

// The country gate is closed for "Pakistan" unless the boot scene bypassed it.
bool country_gate_closed();

}  // namespace game::menu
