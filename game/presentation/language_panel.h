#pragma once
// The root of the language panel template: its buttons reach the menu's panel switcher, which
// lives outside the template, through this script.
#include "engine/core/node.h"

namespace game {

class language_panel : public engine::NodeScript {
    ENGINE_SCRIPT(language_panel)
  public:
    engine::NodeRef menu;  // the node with main_menu_1

    // A language button: store the choice, reload the table, back to the main menu.
    void choose(int language);
    // Back: the same way out, keeping the language already stored.
    void back();
};

}  // namespace game
