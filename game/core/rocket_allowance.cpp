/*
 * Reads the spawner's rocket count through the static-value registry and works out the next
 * level's without changing either number.
 */
#include "game/core/rocket_allowance.h"

#include "engine/core/registry.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/saturating.h"

namespace game {

int rocket_allowance() {
    const engine::StaticValueInfo* v =
        engine::find_static_value(statics::enemy_spawner_max_rockets);
    if (!v) return 0;
    const engine::json j = v->get();
    // A value that is not an integer counts as 0.
    return j.is_number_integer() ? j.get<int>() : 0;
}

int next_rocket_allowance() {
    return saturating_add(rocket_allowance(), engine::prefs().get_int(kSavedMissiles, 0));
}

}  // namespace game
