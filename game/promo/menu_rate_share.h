#pragma once
// The main menu's rating question, exit flow and store, share and privacy buttons. It keeps
// its two panels itself, so one template carries them; the visit flag `once` and the gated
// interstitial are main_menu_1's.
#include "engine/core/node.h"

namespace game {

class main_menu_1;

class menu_rate_share : public engine::NodeScript {
    ENGINE_SCRIPT(menu_rate_share)
  public:
    engine::NodeRef want_to_rate;    // the question
    engine::NodeRef rate_us_panel_;  // the rating panel

    void exit_rate();
    void yes_or_no(int answer);
    void rate_us_btn_pressed();
    void more_game_pressed();
    void open_more_games1();
    void share_game();
    void privacy_btn();
    void fb() {}

  private:
    static main_menu_1* menu();
    static void quit();
    bool once_ = false;  // without a main_menu_1
};

}  // namespace game
