#pragma once
// Small helpers shared by the level-play scripts: number formats of the HUD and results
// panels, the star-string positions, and null-safe reach into scripts of other subsystems
// that may not be part of the scene (voice player, bot manager, ads, analytics...).
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"
#include "engine/ui/graphics.h"

namespace game::level {

// The numeric pattern "00": at least two digits, rounded to the nearest whole number with
// halves away from zero.
std::string format_00(double value);
// Minutes and seconds as "mm:ss": floor(t / 60) and t mod 60 (sign of t), each with "00".
std::string clock_text(double seconds);
// Shortest decimal form of a designer value (30 -> "30", 17.5 -> "17.5").
std::string plain_number(double value);

// Star strings: level L is kept in "stars_value1" (1..50), "stars_value2" (51..100) or
// "stars_value3" (above) at index L mod 50, where 0 stands for 50.
const char* star_key(int level);
int star_index(int level);
inline constexpr size_t kStarStringLength = 101;

// The first live node with the tag, or null.
engine::SceneNode* tagged(std::string_view tag);
// A script of the type registered under `type_name` on `node`, or null when the node, the
// type or the script is missing.
engine::NodeScript* script_on(engine::SceneNode* node, std::string_view type_name);
// The first live script of that type in the scene, or null.
engine::NodeScript* find_script_named(std::string_view type_name);
// Calls a method when the script exists; false otherwise.
bool call_if(engine::NodeScript* script, std::string_view method, const engine::Value& arg = {});
// Enables or disables every script of that type on the node.
void enable_scripts(engine::SceneNode* node, std::string_view type_name, bool enabled);
// Asks the ad mediation manager, when it runs, for an interstitial: from the network that
// `ad_is` names ("unity", "facebook", ...), or from any network for other texts.
void show_interstitial(const std::string& ad_is);
// Sends a voice line (plain) when the node tagged "interactive_sound" exists.
void send_voice(const engine::MessageName& line);
// Process-wide values of other scripts ("Class.field"); missing ones read as false / do
// nothing.
bool static_flag(std::string_view name);
void set_static(std::string_view name, const engine::json& value);
// Shows or hides a node when it is set.
void set_active(const engine::NodeRef& node, bool active);
// Writes a text widget when it is set.
void show_text(const engine::ScriptRef<engine::Text>& widget, const std::string& text);

}  // namespace game::level
