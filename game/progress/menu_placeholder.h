#pragma once
// The root of a menu panel whose real contents are still to come (weapon shop, item
// store, coin packs, language list): Back returns to the panel it came from, and Play,
// where the panel has one, goes on to the scene it leads to. Its template is replaced
// whole by the panel's own one.
#include <string>

#include "engine/core/node.h"
#include "game/core/names.h"

namespace game {

class menu_placeholder : public engine::NodeScript {
    ENGINE_SCRIPT(menu_placeholder)
  public:
    engine::NodeRef back_panel;     // shown by Back
    engine::NodeRef loading_panel;  // the loading screen Play goes through
    std::string scene = scenes::level;

    void back_pressed();
    void next_pressed();
    // The item store learns where to return this way (the main menu sends it).
    void prev_panel_rec(engine::NodeRef panel) { back_panel = panel; }
};

}  // namespace game
