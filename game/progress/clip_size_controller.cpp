/*
 * Shows a weapon's stored clip-size level as pips, with the upgrade button and price while a
 * higher level remains. on_create makes sure the level has a stored value and on_enable redraws
 * from it, so a level changed while the widget is visible appears at its next enable.
 */
#include "game/progress/clip_size_controller.h"

#include "engine/prefs/pref_store.h"
#include "game/core/script_support.h"
#include "game/level/level_support.h"
#include "game/progress/shop_support.h"

namespace game {

namespace {
std::string clip_key(int n) {
    return "weapon_" + std::to_string(n) + "_clipsize";
}
}  // namespace

void clip_size_controller::on_create() {
    weapon_name = std::to_string(weapon_number);
    engine::PrefStore& store = engine::prefs();
    // Only a missing key gets the starting level, so a level already stored survives.
    if (!store.has_key(clip_key(weapon_number)))
        store.set_int(clip_key(weapon_number), initial_value);
}

void clip_size_controller::on_enable() {
    const int v = engine::prefs().get_int(clip_key(weapon_number));
    // At level 2, pips 1 and 2 are on and 3 is off.
    for (size_t k = 1; k < blips.size(); ++k) set_active(blips[k], static_cast<int>(k) <= v);
    if (v < final_value) {
        set_active(upgrade_btn, true);
        // The price asked for is that of the next level, v + 1; without an entry the text stays as
        // it was.
        if (const std::optional<int> price = shop::entry(upgrade_prices, v + 1))
            level::show_text(upgrade_price_text, std::to_string(*price));
    } else {
        set_active(upgrade_btn, false);
        level::show_text(upgrade_price_text, "");
    }
}

}  // namespace game

using game::clip_size_controller;
ENGINE_REGISTER(clip_size_controller, engine::NodeScript) {
    r.field("weapon_number", &clip_size_controller::weapon_number);
    r.field("initial_value", &clip_size_controller::initial_value);
    r.field("final_value", &clip_size_controller::final_value);
    r.field("upgrade_price_text", &clip_size_controller::upgrade_price_text);
    r.field("upgrade_btn", &clip_size_controller::upgrade_btn);
    r.field("blips", &clip_size_controller::blips);
    r.field("upgrade_prices", &clip_size_controller::upgrade_prices);
    r.field("weapon_name", &clip_size_controller::weapon_name);
}
