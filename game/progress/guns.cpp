/*
 * Seeds a rifle's owned flag in the preference store, then shows either the locked or the unlocked
 * node each time the page is enabled.
 */
#include "game/progress/guns.h"

#include "engine/prefs/pref_store.h"
#include "game/core/script_support.h"
#include "game/progress/shop_support.h"

namespace game {

void guns::on_create() {
    weapon_string = std::to_string(this_weapon_no);
    engine::PrefStore& store = engine::prefs();
    // Only a missing key is written, so a stored value survives later starts; rifle 1 begins with
    // 1, the others with 0.
    if (!store.has_key(shop::owned_key(this_weapon_no)))
        store.set_int(shop::owned_key(this_weapon_no), this_weapon_no == 1 ? 1 : 0);
}

void guns::on_enable() {
    const bool owned = shop::owns_rifle(this_weapon_no);
    set_active(locked_obj, !owned);
    set_active(unlocked_obj, owned);
}

}  // namespace game

using game::guns;
ENGINE_REGISTER(guns, engine::NodeScript) {
    r.field("this_weapon_no", &guns::this_weapon_no);
    r.field("locked_obj", &guns::locked_obj);
    r.field("unlocked_obj", &guns::unlocked_obj);
    r.field("max_upgrade_limit", &guns::max_upgrade_limit);
    r.field("weapon_string", &guns::weapon_string);
}
