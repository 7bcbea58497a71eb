/*
 * Handles the rating panel's buttons. Enabling the panel raises the shared is_rate_us flag, and
 * the buttons that hide the panel lower it again.
 */
#include "game/promo/rate_us_panel.h"

#include "engine/device/device.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/promo/links.h"

namespace game {

void rate_us_panel::rate_us_pressed() {
    promo::open_link(links::rate_us_link);
    // Hiding the node does not clear the flag, so each closing path does it by hand.
    is_rate_us = false;
    node().set_active(false);
}

// Stores the mark first, then opens the store and closes the panel as the plain button does.
void rate_us_panel::rate_us_ingame_pressed() {
    engine::prefs().set(keys::rate_us_propmt, 1);
    rate_us_pressed();
}

void rate_us_panel::close_ingame_pressed() {
    is_rate_us = false;
    node().set_active(false);
}

void rate_us_panel::close_main_menu_pressed() {
    engine::device().quit_requested = true;
}

}  // namespace game

using game::rate_us_panel;
ENGINE_REGISTER(rate_us_panel, engine::NodeScript) {
    r.static_value("is_rate_us", &rate_us_panel::is_rate_us);
    r.method<&rate_us_panel::rate_us_pressed>("rate_us_pressed");
    r.method<&rate_us_panel::rate_us_ingame_pressed>("rate_us_ingame_pressed");
    r.method<&rate_us_panel::close_ingame_pressed>("close_ingame_pressed");
    r.method<&rate_us_panel::close_main_menu_pressed>("close_main_menu_pressed");
}
