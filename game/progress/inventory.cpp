/*
 * Keeps one upgrade level per rifle statistic in the preference store, under a key built in
 * on_create, and buys the next level with coins. refresh reads the level back, updates the widget
 * and leaves the target level in next_invent_no. upgrade_pressed takes the price from the shown
 * text and the target from the last refresh, so a refresh has to come before a purchase.
 */
#include "game/progress/inventory.h"

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/saturating.h"
#include "game/core/script_support.h"
#include "game/level/level_support.h"
#include "game/progress/shop_support.h"

namespace game {

void inventory::on_create() {
    // Rifle 2 with "damage" gives "weapon_2_damage"; a level already stored under that key is
    // kept.
    weapon_name = "weapon_" + std::to_string(weapon_number) + "_" + inventory_name;
    engine::PrefStore& store = engine::prefs();
    if (!store.has_key(weapon_name)) store.set_int(weapon_name, initial_value);
}

void inventory::refresh() {
    const int a = engine::prefs().get_int(weapon_name);
    if (a < final_value) {
        // The product is an int and the division a float: level 3 gives 6 / 10.f = 0.6, and level
        // 5 would fill the bar.
        if (engine::Image* bar = fill_bar.get()) bar->set_fill_amount(a * 2 / 10.f);
        // A price list shorter than the levels leaves the text as the scene has it.
        if (const std::optional<int> price = shop::entry(upgrade_prices, a + 1))
            level::show_text(upgrade_price_text, std::to_string(*price));
        next_invent_no = a + 1;
    } else {
        set_active(upgrade_btn, false);
        level::show_text(upgrade_price_text, translated("DONE"));
        next_invent_no = a;
    }
}

void inventory::upgrade_pressed() {
    const std::optional<int> price = shop::price_of(upgrade_price_text.get());
    if (!price) return;  // "DONE", or a text the scene got wrong: nothing to buy
    // The level is stored only after the payment succeeds; a failed one shows the notice and
    // leaves the level alone.
    if (!shop::spend_coins(*price)) {
        set_active(not_enough_coinobj, true);
        return;
    }
    engine::prefs().set_int(weapon_name, next_invent_no);
    refresh();
    // The coin total belongs to another node, so the first root child with that name is told to
    // show it again.
    for (engine::SceneNode* child : node().root()->children())
        if (child->name() == shop::Weapon_Selection) {
            engine::world().send(child, msg::show_total_coins);
            break;
        }
}

}  // namespace game

using game::inventory;
ENGINE_REGISTER(inventory, engine::NodeScript) {
    r.field("inventory_name", &inventory::inventory_name);
    r.field("weapon_number", &inventory::weapon_number);
    r.field("initial_value", &inventory::initial_value);
    r.field("final_value", &inventory::final_value);
    r.field("upgrade_price_text", &inventory::upgrade_price_text);
    r.field("upgrade_btn", &inventory::upgrade_btn);
    r.field("not_enough_coinobj", &inventory::not_enough_coinobj);
    r.field("fill_bar", &inventory::fill_bar);
    r.field("upgrade_prices", &inventory::upgrade_prices);
    r.field("weapon_name", &inventory::weapon_name);
    r.field("next_invent_no", &inventory::next_invent_no);
    r.method<&inventory::upgrade_pressed>("upgrade_pressed");
    r.method<&inventory::refresh>("refresh");
}
