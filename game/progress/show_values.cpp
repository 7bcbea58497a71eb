/*
 * Shows one number, chosen by `kind`. show fetches it afresh, keeps a copy in the matching field
 * and writes it to the text. It runs on creation, enabling and start, and again when
 * redraw_counters or the boot scene's seeding calls it. The fields are copies, so changing one
 * alters neither the store nor the next drawing.
 */
#include "game/progress/show_values.h"

#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "game/core/rocket_allowance.h"
#include "game/level/level_support.h"
#include "game/progress/menu_support.h"

namespace game {

void show_values::on_create() {
    // These four are filled whatever the `kind`; the star total is fetched only by a widget that
    // shows it.
    coins_count = engine::prefs().get_int("total_coins");
    airstrike = engine::prefs().get_int("air_strike_count");
    medic = engine::prefs().get_int("medic_pack_count");
    rocket = next_rocket_allowance();
    show();
}

void show_values::show() {
    int value = 0;
    switch (kind) {
        case value_type::coins:
            // The chained assignment updates the field and the number to draw together, so the two
            // cannot differ.
            value = coins_count = engine::prefs().get_int("total_coins");
            break;
        case value_type::medic:
            value = medic = engine::prefs().get_int("medic_pack_count");
            break;
        case value_type::airstrike:
            value = airstrike = engine::prefs().get_int("air_strike_count");
            break;
        case value_type::rocket:
            value = rocket = next_rocket_allowance();
            break;
        case value_type::stars:
            value = total_str = menu::star_total();
            break;
        // A value outside the five kinds returns early and leaves the text as it was.
        default:
            engine::log_info("select your type");
            return;
    }
    level::show_text(text, std::to_string(value));
}

}  // namespace game

using game::show_values;
ENGINE_REGISTER(show_values, engine::NodeScript) {
    r.field("type", &show_values::kind);
    r.field("coins_count", &show_values::coins_count);
    r.field("medic", &show_values::medic);
    r.field("airstrike", &show_values::airstrike);
    r.field("rocket", &show_values::rocket);
    r.field("text", &show_values::text);
    r.field("total_str", &show_values::total_str);
    r.method<&show_values::show>("show");
}
