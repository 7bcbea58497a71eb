#pragma once
// Helpers of the weapon shop, the item store and the coin packs: the click their buttons
// end with, the coin counters they redraw, the translation of a fixed label and the prices
// they read from the scene's texts.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/script.h"
#include "engine/ui/graphics.h"

namespace game::shop {

// "Click" to the main camera's node; in plain mode a camera without a click player logs.
void send_click(engine::SendMode mode = engine::SendMode::Plain);
// Every counter widget of the scene shows the stored values again.
void redraw_counters();
// The text in the chosen language, or the text itself when no language manager runs.
std::string translated(const std::string& text);
// The decimal integer a price text holds; nothing when it holds something else.
std::optional<int> price_of(const engine::Text* text);
// The text widget on a node (a button passes the node of its price label).
engine::Text* text_on(const engine::NodeRef& node);
// Entry k of a scene list, or nothing when the list is shorter.
std::optional<int> entry(const std::vector<int>& list, int k);
void show_text(const engine::ScriptRef<engine::Text>& widget, const std::string& text);

}  // namespace game::shop
