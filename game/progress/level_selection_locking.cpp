/*
 * Turns the global highest level and the chosen mission into a count of open positions, then
 * switches each button and its lock to match. The mission comes from the static
 * main_menu_1::mission_no, so the menu has to set it before this panel is enabled. Level and stars
 * are read again on each enabling, so progress shows on the next visit.
 */
#include "game/progress/level_selection_locking.h"

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/level_support.h"
#include "game/level/star_activator.h"
#include "game/progress/main_menu_1.h"
#include "game/progress/menu_support.h"

namespace game {

int level_selection_locking::open_positions(int unlocked, int mission) {
    // With 63 unlocked, mission 1 gets 63 % 50 = 13 positions, mission 2 none, and mission 0 gets
    // 63, which covers its 50. At exactly 50, q is 1 and r is 0: mission 0 is fully open and
    // mission 1 still shut.
    const int q = unlocked / menu::kLevelsInMission;
    const int r = unlocked % menu::kLevelsInMission;
    if (mission == q) return r;
    if (mission > q) return 0;
    return unlocked;
}

void level_selection_locking::on_enable() {
    levels_unlocked = engine::prefs().get(keys::levels_unlocked);
    mission_selected = main_menu_1::mission_no;
    // A mission number other than 0 and 1 reads the third string.
    const char* key = mission_selected == 0   ? "stars_value1"
                      : mission_selected == 1 ? "stars_value2"
                                              : "stars_value3";
    levels_star_string = engine::prefs().get_string(key);
    const int open = open_positions(levels_unlocked, mission_selected);
    // Entry 0 is skipped because positions count from 1.
    for (size_t p = 1; p < unlocked_levels.size(); ++p) {
        const bool shown = static_cast<int>(p) <= open;
        set_active(unlocked_levels[p], shown);
        // A direct call: the button's page may still be hidden (the pager shows it later),
        // and a message would not reach a node that is not live.
        if (shown)
            if (engine::SceneNode* button = unlocked_levels[p].get())
                if (auto* stars = button->get_script<star_activator>())
                    stars->activate_stars(
                        menu::star_digit(levels_star_string, static_cast<int>(p)));
        if (p < locked_levels.size()) set_active(locked_levels[p], !shown);
    }
}

}  // namespace game

using game::level_selection_locking;
ENGINE_REGISTER(level_selection_locking, engine::NodeScript) {
    r.field("mission_selected", &level_selection_locking::mission_selected);
    r.field("levels_unlocked", &level_selection_locking::levels_unlocked);
    r.field("levels_star_string", &level_selection_locking::levels_star_string);
    r.field("unlocked_levels", &level_selection_locking::unlocked_levels);
    r.field("locked_levels", &level_selection_locking::locked_levels);
}
