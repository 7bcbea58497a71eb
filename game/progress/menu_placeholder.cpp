/*
 * Hides its own node, shows the panel that follows and sends the click to the camera, so the click
 * does not depend on this node staying active.
 */
#include "game/progress/menu_placeholder.h"

#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/level_support.h"
#include "game/progress/menu_support.h"

namespace game {

void menu_placeholder::back_pressed() {
    node().set_active(false);
    set_active(back_panel, true);
    menu::send_click();
}

void menu_placeholder::next_pressed() {
    node().set_active(false);
    set_active(loading_panel, true);
    // The loading panel is activated above first, since a message does not reach a node that is
    // not live; the scene name goes along as the argument.
    if (engine::SceneNode* loading = loading_panel.get())
        engine::world().send(loading, msg::start_loading, scene);
    menu::send_click();
}

}  // namespace game

using game::menu_placeholder;
ENGINE_REGISTER(menu_placeholder, engine::NodeScript) {
    r.field("back_panel", &menu_placeholder::back_panel);
    r.field("loading_panel", &menu_placeholder::loading_panel);
    r.field("scene", &menu_placeholder::scene);
    r.method<&menu_placeholder::back_pressed>("back_pressed");
    r.method<&menu_placeholder::next_pressed>("next_pressed");
    r.method<&menu_placeholder::prev_panel_rec>("prev_panel_rec");
}
