#pragma once
// Helpers of the weapon shop, the item store and the coin packs: the coin counters they
// redraw and the prices they read from the scene's texts. Clicks and translations come from
// menu_support.h.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game::shop {

// The stored key of rifle n's ownership, and whether the player owns it (rifle 1 is owned
// from the start, so a key never seeded reads as owned for it and as not owned otherwise).
std::string owned_key(int rifle);
bool owns_rifle(int rifle);
// Every counter widget of the scene shows the stored values again.
void redraw_counters();
// Spends stored coins: when the balance is short, false and nothing spent; otherwise the
// balance drops by `price` and every counter shows it.
bool spend_coins(int price);
// The decimal integer a price text holds; nothing (and a warning) when it holds something else.
std::optional<int> price_of(const engine::Text* text);
// The text widget on a node (a button passes the node of its price label).
engine::Text* text_on(const engine::NodeRef& node);
// Entry k of a scene list, or nothing when the list is shorter.
std::optional<int> entry(const std::vector<int>& list, int k);

}  // namespace game::shop
