/*
 * Shared steps for paying with coins and for reading what the shop scenes hold. The balance and
 * the ownership flags live in the preference store, so the counters on screen are copies that need
 * a redraw after a change; spend_coins does both. The readers give an empty result for unusable
 * input, which callers must test before use.
 */
#include "game/progress/shop_support.h"

#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/saturating.h"
#include "game/progress/show_values.h"

namespace game::shop {

std::string owned_key(int rifle) {
    return "weapons_unlocked_" + std::to_string(rifle);
}

bool owns_rifle(int rifle) {
    return engine::prefs().get_int(owned_key(rifle), rifle == 1 ? 1 : 0) != 0;
}

void redraw_counters() {
    for (show_values* counter : engine::world().find_scripts<show_values>()) counter->show();
}

bool spend_coins(int price) {
    engine::PrefStore& store = engine::prefs();
    const int coins = store.get(keys::total_coins);
    // A balance equal to the price is enough: 50 coins pay for 50 and leave 0.
    if (coins < price) return false;
    store.set(keys::total_coins, saturating_sub(coins, price));
    redraw_counters();
    return true;
}

std::optional<int> price_of(const engine::Text* text) {
    if (!text) return std::nullopt;
    const std::string& s = text->text;
    const size_t begin = s.find_first_not_of(" \t");
    const size_t end = s.find_last_not_of(" \t");
    int value = 0;
    // An empty or all-blank text has no first character and falls through to the warning.
    if (begin != std::string::npos) {
        const char* first = s.data() + begin;
        const char* last = s.data() + end + 1;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        // from_chars stops at the first character that does not fit, so the end must be reached
        // too: " 250 " gives 250, while "250c" is refused. A number too large for int fails
        // through `ec`.
        if (ec == std::errc() && ptr == last) return value;
    }
    engine::log_warning("price text '" + s + "' of " + text->node().name() +
                        " is not a whole number");
    return std::nullopt;
}

engine::Text* text_on(const engine::NodeRef& node) {
    engine::SceneNode* n = node.get();
    return n ? n->get_script<engine::Text>() : nullptr;
}

std::optional<int> entry(const std::vector<int>& list, int k) {
    // With three entries, k from 0 to 2 gives a value; -1 and 3 give nothing.
    if (k < 0 || static_cast<size_t>(k) >= list.size()) return std::nullopt;
    return list[static_cast<size_t>(k)];
}

}  // namespace game::shop
