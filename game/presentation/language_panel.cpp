#include "game/presentation/language_panel.h"

#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/progress/main_menu_1.h"

namespace game {

void language_panel::choose(int language) {
    if (engine::SceneNode* n = menu.get())
        if (auto* main_menu = n->get_script<main_menu_1>())
            main_menu->language_selection_panel(language);
}

void language_panel::back() {
    choose(engine::prefs().get(keys::language_selected));
}

}  // namespace game

using game::language_panel;
ENGINE_REGISTER(language_panel, engine::NodeScript) {
    r.field("menu", &language_panel::menu);
    r.method<&language_panel::choose>("choose");
    r.method<&language_panel::back>("back");
}
