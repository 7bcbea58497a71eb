/*
 * Passes language choices on to main_menu_1's panel switcher by method name.
 */
#include "game/presentation/language_panel.h"

#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/script_support.h"

namespace game {

void language_panel::choose(int language) {
    call_if(script_on(menu.get(), scripts::main_menu_1), methods::language_selection_panel,
            engine::Value(language));
}

void language_panel::back() {
    // Choosing the stored language again closes the panel by the normal route;
    // first_start_language stands in when none has been stored yet.
    choose(engine::prefs().get_int(prefs_keys::language_selected, first_start_language));
}

}  // namespace game

using game::language_panel;
ENGINE_REGISTER(language_panel, engine::NodeScript) {
    r.field("menu", &language_panel::menu);
    r.method<&language_panel::choose>("choose");
    r.method<&language_panel::back>("back");
}
