/*
 * Keeps two rifle numbers apart: current_weapon is the page on show, and the number in game_data
 * is the confirmed selection. Paging changes only the first, opening the panel resets it from the
 * second, and a purchase sets the second. Play takes the page's rifle if it is owned, otherwise a
 * fallback, and copy_into_game_data then loads that rifle's figures from the preference store.
 */
#include "game/progress/weapon_selection.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/saturating.h"
#include "game/core/script_support.h"
#include "game/progress/game_data.h"
#include "game/progress/menu_support.h"
#include "game/progress/shop_support.h"

namespace game {

namespace {
// stat_key(2, "damage") gives "weapon_2_damage".
std::string stat_key(int n, const char* stat) {
    return "weapon_" + std::to_string(n) + "_" + stat;
}
}  // namespace

// The copy has to come last, since it uses the current_weapon that show_selected_weapon sets. It
// also writes that number back, so a stored selection without a page is replaced by 1.
void weapon_selection::on_enable() {
    shop::redraw_counters();
    show_selected_weapon();
    copy_into_game_data();
}

// Entry 0 of guns is unused, so three rifles need four entries. A number without a page is
// ignored.
void weapon_selection::show_page(int n, bool shown) {
    if (n >= 1 && static_cast<size_t>(n) < guns.size())
        set_active(guns[static_cast<size_t>(n)], shown);
}

void weapon_selection::show_selected_weapon() {
    const int n = game_data::Instance()->get_ist_weapon_no();
    const bool known = n >= 1 && static_cast<size_t>(n) < guns.size();
    const int shown = known ? n : 1;
    // Hidden first, then shown, so the page's lock view looks at the store again.
    for (size_t i = 1; i < guns.size(); ++i) set_active(guns[i], false);
    show_page(shown, true);
    if (!known) engine::log_info("guns number is wrongly selected");
    current_weapon = shown;
}

void weapon_selection::copy_into_game_data() {
    game_data* data = game_data::Instance();
    data->set_ist_weapon_no(current_weapon);
    const engine::PrefStore& store = engine::prefs();
    data->ist_clip_size = store.get_int(stat_key(current_weapon, "clipsize"), 0);
    data->ist_damage = store.get_int(stat_key(current_weapon, "damage"), 0);
    data->zoom = store.get_int(stat_key(current_weapon, "zoom"), 0);
}

// The wrap follows total_weapons, not the length of guns: with 3 rifles, 3 goes to 1. The old page
// is hidden before the number changes, as show_page needs the old number.
void weapon_selection::next_weapon_btn_click() {
    show_page(current_weapon, false);
    current_weapon = current_weapon + 1 > total_weapons ? 1 : current_weapon + 1;
    show_page(current_weapon, true);
    menu::send_click();
}

// From rifle 1 the number drops to 0, which wraps to total_weapons.
void weapon_selection::prev_weapon_btn_click() {
    show_page(current_weapon, false);
    current_weapon -= 1;
    if (current_weapon <= 0) current_weapon = total_weapons;
    show_page(current_weapon, true);
    menu::send_click();
}

// The price is read from the text on show. Three outcomes follow: paid, so the rifle is owned and
// selected; a price that spend_coins refuses, which opens the not-enough-coins panel; or no price
// in the text, where only the click is sent.
void weapon_selection::buy_weapon(const engine::NodeRef& price_text) {
    const std::optional<int> price = shop::price_of(shop::text_on(price_text));
    if (price && shop::spend_coins(*price)) {
        engine::prefs().set_int(shop::owned_key(current_weapon), 1);
        // Must precede show_selected_weapon, which reads the selection back and would otherwise
        // jump to the rifle selected before.
        game_data::Instance()->set_ist_weapon_no(current_weapon);
        show_selected_weapon();
    } else if (price) {
        set_active(not_enough_coinobj, true);
    }
    menu::send_click();
}

void weapon_selection::next_pressed() {
    // A page of a rifle not bought only offers it for sale: Play takes the last rifle
    // confirmed (the stored selection), or rifle 1 when that one is not owned either.
    if (!shop::owns_rifle(current_weapon)) {
        // With rifle 2 owned and stored, pressing Play on the page of an unowned rifle 3 takes 2.
        const int stored = game_data::Instance()->get_ist_weapon_no();
        current_weapon =
            shop::owns_rifle(stored) && stored >= 1 && stored <= total_weapons ? stored : 1;
    }
    // Runs after the fallback, so the level gets the figures of the rifle really taken, and before
    // the loading panel is told to start.
    copy_into_game_data();
    node().set_active(false);
    set_active(loading_panel, true);
    if (engine::SceneNode* loading = loading_panel.get())
        engine::world().send(loading, msg::start_loading, std::string(scenes::level));
    menu::send_click();
}

// Leaves the selection untouched: a page that was only browsed is forgotten when the panel opens
// again.
void weapon_selection::back_pressed() {
    node().set_active(false);
    set_active(game_data::Instance()->gameMode == 1 ? main_menu_panel : level_sel_panel, true);
    menu::send_click();
}

void weapon_selection::show_total_coins() {
    shop::redraw_counters();
    menu::send_click();
}

}  // namespace game

using game::weapon_selection;
ENGINE_REGISTER(weapon_selection, engine::NodeScript) {
    r.field("total_weapons", &weapon_selection::total_weapons);
    r.field("current_weapon", &weapon_selection::current_weapon);
    r.static_value("is_weapon_selection", &weapon_selection::is_weapon_selection);
    r.field("guns", &weapon_selection::guns);
    r.field("not_enough_coinobj", &weapon_selection::not_enough_coinobj);
    r.field("main_menu_panel", &weapon_selection::main_menu_panel);
    r.field("level_sel_panel", &weapon_selection::level_sel_panel);
    r.field("loading_panel", &weapon_selection::loading_panel);
    r.method<&weapon_selection::next_weapon_btn_click>("next_weapon_btn_click");
    r.method<&weapon_selection::prev_weapon_btn_click>("prev_weapon_btn_click");
    r.method<&weapon_selection::buy_weapon>("buy_weapon");
    r.method<&weapon_selection::next_pressed>("next_pressed");
    r.method<&weapon_selection::back_pressed>("back_pressed");
    r.method<&weapon_selection::show_total_coins>("show_total_coins");
}
