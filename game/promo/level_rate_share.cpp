/*
 * Leads the player through the rating question, the rate panel and the share reward, with the
 * progress kept in preferences so that it outlasts the scene. oprn_rate_check reads the stored
 * answer and either asks the question or goes on to the rate panel; yes_or_no stores the answer
 * and takes the matching branch. Sharing pays coins into both the saved total and the level
 * controller's own total. The remaining methods close panels or open the rate link.
 */
#include "game/promo/level_rate_share.h"

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/saturating.h"
#include "game/core/script_support.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/promo/Share.h"
#include "game/promo/links.h"
#include "game/promo/rate_us_check.h"

namespace game {

InGameGUI* level_rate_share::level_controller() {
    engine::SceneNode* gui = tagged(tags::ingamegui);
    return gui ? gui->get_script<InGameGUI>() : nullptr;
}

void level_rate_share::oprn_rate_check() {
    // -1 means not answered yet, so the question is shown. 1 is a stored yes and goes on to the
    // rate panel; a stored 0 falls to the default, so a player who said no is not asked again.
    switch (engine::prefs().get(keys::yes_no_rate_us)) {
        case -1:
            set_active(rate_us_check_panel, true);
            break;
        case 1:
            check_is_heyzap_avail();
            break;
        default:
            break;
    }
}

void level_rate_share::check_is_heyzap_avail() {
    // The rate panel appears on even levels only, while the rate_us_pressed preference is still 0:
    // level 4 shows it, level 5 does not. Otherwise the share panel is closed as well.
    if (engine::prefs().get(keys::rate_us_pressed) == 0 && GameManager::level_no % 2 == 0) {
        set_active(rate_us_panel_, true);
    } else {
        set_active(rate_us_panel_, false);
        set_active(share_us_panel, false);
    }
}

void level_rate_share::yes_or_no(int answer) {
    if (answer == 1) {
        set_active(rate_us_check_panel, false);
        // The answer is saved before going on, so the next oprn_rate_check skips the question. An
        // answer other than 0 or 1 changes nothing and leaves the panel open.
        engine::prefs().set(keys::yes_no_rate_us, 1);
        check_is_heyzap_avail();
    } else if (answer == 0) {
        set_active(rate_us_check_panel, false);
        engine::prefs().set(keys::yes_no_rate_us, 0);
        // A no is handed to the rate_us_check script if the world has one; without it, the answer
        // is still stored.
        if (auto* button = engine::world().find_script<rate_us_check>())
            button->Do_Rate_Us_Things();
    }
}

void level_rate_share::rate_us_pressed() {
    promo::open_link(links::rate_us_link);
}

void level_rate_share::simple_share() {
    if (auto* sharer = engine::world().find_script<Share>()) sharer->share_game();
}

// The reward is paid whether or not the share sheet was completed: no platform reports it.
void level_rate_share::share_game() {
    simple_share();
    auto& prefs = engine::prefs();
    // The saved total is updated first and does not depend on the controller, so the coins are
    // kept even when no InGameGUI is found. The saturating add stops at the limit instead of
    // overflowing.
    prefs.set(keys::total_coins, saturating_add(prefs.get(keys::total_coins), kShareCoins));
    if (InGameGUI* gui = level_controller()) {
        // The controller holds its own copy of the total, so it needs the same addition; the
        // end-of-game text is written from that copy.
        gui->total_coins = saturating_add(gui->total_coins, kShareCoins);
        if (engine::Text* t = gui->game_end_total_coins.get())
            t->text = std::to_string(gui->total_coins);
    }
    prefs.set(keys::share_us_propmt, 1);
    set_active(share_us_panel, false);
    set_active(share_added_coins, true);
}

void level_rate_share::share_close_btn() {
    set_active(share_us_panel, false);
}

void level_rate_share::ok_pressed_share_added_coins() {
    // Closes the share panel too, so confirming the reward leaves neither panel open.
    set_active(share_us_panel, false);
    set_active(share_added_coins, false);
}

void level_rate_share::ok_pressed_doubled() {
    if (InGameGUI* gui = level_controller()) set_active(gui->doubled_panel, false);
}

}  // namespace game

using game::level_rate_share;
ENGINE_REGISTER(level_rate_share, engine::NodeScript) {
    r.field("rate_us_check_panel", &level_rate_share::rate_us_check_panel);
    r.field("rate_us_panel_", &level_rate_share::rate_us_panel_);
    r.field("share_us_panel", &level_rate_share::share_us_panel);
    r.field("share_added_coins", &level_rate_share::share_added_coins);
    r.method<&level_rate_share::oprn_rate_check>("oprn_rate_check");
    r.method<&level_rate_share::check_is_heyzap_avail>("check_is_heyzap_avail");
    r.method<&level_rate_share::yes_or_no>("yes_or_no");
    r.method<&level_rate_share::rate_us_pressed>("rate_us_pressed");
    r.method<&level_rate_share::share_game>("share_game");
    r.method<&level_rate_share::simple_share>("simple_share");
    r.method<&level_rate_share::share_close_btn>("share_close_btn");
    r.method<&level_rate_share::ok_pressed_share_added_coins>("ok_pressed_share_added_coins");
    r.method<&level_rate_share::ok_pressed_doubled>("ok_pressed_doubled");
    r.method<&level_rate_share::fb_pressed>("fb_pressed");
}
