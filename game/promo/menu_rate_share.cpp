/*
 * Runs the main menu's way out and its link buttons. The answer stored under keys::yes_no_rate_us
 * steers the exit: -1 brings up the question once, 1 the rating panel, and 0 goes on to quit.
 * yes_or_no writes the answer that a later exit_rate reads, while the link buttons open whatever
 * addresses the links script has published by then.
 */
#include "game/promo/menu_rate_share.h"

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/progress/main_menu_1.h"
#include "game/progress/menu_support.h"
#include "game/promo/Share.h"
#include "game/promo/links.h"

namespace game {

main_menu_1* menu_rate_share::menu() {
    return engine::world().find_script<main_menu_1>();
}

void menu_rate_share::quit() {
    engine::device().quit_requested = true;
}

void menu_rate_share::exit_rate() {
    main_menu_1* m = menu();
    // A reference, so that setting it below marks the menu's own flag when there is a menu and
    // this script's flag otherwise.
    bool& once = m ? m->once : once_;
    const int state = engine::prefs().get(keys::yes_no_rate_us);
    // With -1 stored and the flag clear, the first exit asks and stays; a second exit still at -1
    // passes both tests and quits.
    if (!once && state == -1) {
        set_active(want_to_rate, true);
        once = true;
        return;
    }
    // After a yes, each exit shows the rating panel and returns, so this method does not quit for
    // that player.
    if (state == 1) {
        set_active(rate_us_panel_, true);
        return;
    }
    if (m) m->show_ad_with_date_checker("");
    quit();
}

// A yes keeps the game running with the rating panel up, a no quits at once, and another value
// changes nothing and leaves the question open.
void menu_rate_share::yes_or_no(int answer) {
    if (answer == 1) {
        set_active(want_to_rate, false);
        engine::prefs().set(keys::yes_no_rate_us, 1);
        set_active(rate_us_panel_, true);
    } else if (answer == 0) {
        set_active(want_to_rate, false);
        engine::prefs().set(keys::yes_no_rate_us, 0);
        quit();
    }
}

void menu_rate_share::rate_us_btn_pressed() {
    promo::open_link(links::rate_us_link);
    menu::send_click();
}

void menu_rate_share::more_game_pressed() {
    promo::open_link(links::more_games_link);
    menu::send_click();
}

void menu_rate_share::open_more_games1() {
    promo::open_link(links::more_games_link1);
    menu::send_click();
}

void menu_rate_share::share_game() {
    if (auto* sharer = engine::world().find_script<Share>()) sharer->share_game();
    menu::send_click();
}

void menu_rate_share::privacy_btn() {
    menu::send_click();
}

}  // namespace game

using game::menu_rate_share;
ENGINE_REGISTER(menu_rate_share, engine::NodeScript) {
    r.field("want_to_rate", &menu_rate_share::want_to_rate);
    r.field("rate_us_panel_", &menu_rate_share::rate_us_panel_);
    r.method<&menu_rate_share::exit_rate>("exit_rate");
    r.method<&menu_rate_share::yes_or_no>("yes_or_no");
    r.method<&menu_rate_share::rate_us_btn_pressed>("rate_us_btn_pressed");
    r.method<&menu_rate_share::more_game_pressed>("more_game_pressed");
    r.method<&menu_rate_share::open_more_games1>("open_more_games1");
    r.method<&menu_rate_share::share_game>("share_game");
    r.method<&menu_rate_share::privacy_btn>("privacy_btn");
    r.method<&menu_rate_share::fb>("fb");
}
