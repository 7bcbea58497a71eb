#pragma once
// Small helpers shared by the level-play scripts: number formats of the HUD and results
// panels and the star-string positions.
#include <optional>
#include <string>

#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game::level {

// The numeric pattern "00": at least two digits, rounded to the nearest whole number with
// halves away from zero.
std::string format_00(double value);
// Minutes and seconds as "mm:ss" of t rounded to whole seconds: floor(r / 60) and r mod 60
// (sign of t), each with "00".
std::string clock_text(double seconds);
// Shortest decimal form of a designer value (30 -> "30", 17.5 -> "17.5").
std::string plain_number(double value);

// Star strings: level L is kept in "stars_value1" (1..50), "stars_value2" (51..100) or
// "stars_value3" (above) at index L mod 50, where 0 stands for 50. A level number below 1
// has no place, so star_index gives nothing for it.
const char* star_key(int level);
std::optional<size_t> star_index(int level);
inline constexpr size_t kStarStringLength = 101;

// Writes a text widget when it is set.
void show_text(const engine::ScriptRef<engine::Text>& widget, const std::string& text);

}  // namespace game::level
