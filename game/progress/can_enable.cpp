/*
 * Repeats one check at start and at each enable that can only hide the node; nothing here shows it
 * again, so other code must activate it.
 */
#include "game/progress/can_enable.h"

#include "game/ads/ads_removed.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/level_support.h"
#include "game/progress/menu_support.h"

namespace game {

void can_enable::check() {
    // A remove button skips the date and country gates and answers to the removal of ads alone.
    if (!is_remove_button) {
        if (!can_show_without_date && !static_flag(statics::read_date_dev_release) &&
            !is_language_changer_button)
            node().set_active(false);
        // Unlike the date gate, this one hides the language button too.
        if (menu::country_gate_closed()) node().set_active(false);
    }
    disable_obj();
}

// The removal of ads hides ad buttons only: the language button is not one.
void can_enable::disable_obj() {
    if (ads::ads_removed() && !is_language_changer_button) node().set_active(false);
}

}  // namespace game

using game::can_enable;
ENGINE_REGISTER(can_enable, engine::NodeScript) {
    r.field("is_language_changer_button", &can_enable::is_language_changer_button);
    r.field("can_show_without_date", &can_enable::can_show_without_date);
    r.field("is_remove_button", &can_enable::is_remove_button);
    r.method<&can_enable::disable_obj>("disable_obj");
}
