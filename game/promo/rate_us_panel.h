#pragma once
// The rating panel, in a level or in the main menu (whose close button quits the game).
#include "engine/core/node.h"

namespace game {

class rate_us_panel : public engine::NodeScript {
    ENGINE_SCRIPT(rate_us_panel)
  public:
    static inline bool is_rate_us = false;  // a rating panel is up

    void rate_us_pressed();
    void rate_us_ingame_pressed();
    void close_ingame_pressed();
    void close_main_menu_pressed();

  protected:
    void on_enable() override { is_rate_us = true; }
};

}  // namespace game
