#pragma once
// The main menu's rating question, exit flow and store, share and privacy buttons, on the
// node of main_menu_1, whose panels (`want_to_rate`, `rate_us_panel`) and `once` it uses.
#include "engine/core/node.h"

namespace game {

class main_menu_1;

class menu_rate_share : public engine::NodeScript {
    ENGINE_SCRIPT(menu_rate_share)
  public:
    void exit_rate();
    void yes_or_no(int answer);
    void rate_us_btn_pressed();
    void more_game_pressed();
    void open_more_games1();
    void share_game();
    void privacy_btn();
    void fb() {}

  private:
    main_menu_1* menu() const;
    static void quit();
};

}  // namespace game
