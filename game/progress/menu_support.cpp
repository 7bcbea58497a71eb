/*
 * Gives the menu scripts one place for the click message, the reading of star strings and the
 * country gate, whose rule it takes from the ads code.
 */
#include "game/progress/menu_support.h"

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/ads/ad_routines.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/level_support.h"
#include "game/presentation/Language_Changer_Manager.h"

namespace game::menu {

void send_click(engine::SendMode mode) {
    engine::SceneNode* camera = tagged(tags::MainCamera);
    if (!camera) return;
    engine::world().send(camera, msg::Click, {}, mode);
}

int star_digit(const std::string& stars, int position) {
    // The position is the index itself, so star_total, starting at 1, leaves character 0 out:
    // "0320" gives 3 for position 1, 2 for position 2, and 0 from position 4 on, past its end.
    if (position < 0 || static_cast<size_t>(position) >= stars.size()) return 0;
    const char c = stars[static_cast<size_t>(position)];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

int star_total() {
    int total = 0;
    for (const char* key :
         {keys::stars_value1.name, keys::stars_value2.name, keys::stars_value3.name}) {
        const std::string stars = engine::prefs().get_string(key);
        for (int p = 1; p <= kLevelsInMission; ++p) total += star_digit(stars, p);
    }
    return total;
}

bool country_gate_closed() {
    return ads::country_gate_closed();
}

}  // namespace game::menu
