/*
 * Adds up the stars of the three missions and opens each mission whose threshold is met, so stars
 * from one mission help to open another. The total is taken again whenever the panel is enabled.
 * levels_unlocked is copied along but takes no part in the choice.
 */
#include "game/progress/mission_sel_locking.h"

#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/level_support.h"
#include "game/progress/menu_support.h"

namespace game {

int mission_sel_locking::cal_stars() {
    return menu::star_total();
}

void mission_sel_locking::on_enable() {
    current_number_of_stars = cal_stars();
    levels_unlocked = engine::prefs().get(keys::levels_unlocked);
    for (size_t i = 0; i < unlock_values.size(); ++i) {
        // Reaching the threshold is enough: with the default values, 190 stars open index 1, 189
        // leave it locked, and index 0 needs none.
        const bool open = current_number_of_stars >= unlock_values[i];
        if (i < mission_unlocked.size()) set_active(mission_unlocked[i], open);
        if (i < mission_locked.size()) set_active(mission_locked[i], !open);
    }
}

}  // namespace game

using game::mission_sel_locking;
ENGINE_REGISTER(mission_sel_locking, engine::NodeScript) {
    r.static_value("levels_in_mission", &mission_sel_locking::levels_in_mission);
    r.field("levels_unlocked", &mission_sel_locking::levels_unlocked);
    r.field("mission_locked", &mission_sel_locking::mission_locked);
    r.field("mission_unlocked", &mission_sel_locking::mission_unlocked);
    r.field("current_number_of_stars", &mission_sel_locking::current_number_of_stars);
    r.field("unlock_values", &mission_sel_locking::unlock_values);
    r.method<&mission_sel_locking::cal_stars>("cal_stars");
}
