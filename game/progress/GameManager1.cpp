/*
 * Fills two process-wide mute flags from the preference store when such a node is created; a later
 * change in the store reaches them only through another load or a direct write.
 */
#include "game/progress/GameManager1.h"

#include "engine/prefs/pref_store.h"
#include "game/core/names.h"

namespace game {

void GameManager1::load_mute_flags() {
    isMusicMute = engine::prefs().get(keys::Music) == "yes";
    isSoundMute = engine::prefs().get(keys::Audio) == "yes";
}

}  // namespace game

using game::GameManager1;
ENGINE_REGISTER(GameManager1, engine::NodeScript) {
    r.static_value("isMusicMute", &GameManager1::isMusicMute);
    r.static_value("isSoundMute", &GameManager1::isSoundMute);
    r.static_value("make_weapon_selection", &GameManager1::make_weapon_selection);
}
