#pragma once
// The level controller's rating and share prompts, on the root of the level's rating
// template with their panels: the level controller calls "oprn_rate_check" at a won level's
// end, and the panels' buttons call the methods below. The coins, the result text and the
// coins-doubled notice are the level controller's (the node tagged "ingamegui").
#include "engine/core/node.h"

namespace game {

class InGameGUI;

class level_rate_share : public engine::NodeScript {
    ENGINE_SCRIPT(level_rate_share)
  public:
    static constexpr int kShareCoins = 100;
    engine::NodeRef rate_us_check_panel;  // the do-you-like-the-game question
    engine::NodeRef rate_us_panel_;       // the rating panel
    engine::NodeRef share_us_panel;       // the share offer
    engine::NodeRef share_added_coins;    // the notice that coins were added

    void oprn_rate_check();
    void check_is_heyzap_avail();
    void yes_or_no(int answer);
    void rate_us_pressed();
    void share_game();
    void simple_share();
    void share_close_btn();
    void ok_pressed_share_added_coins();
    void ok_pressed_doubled();
    void fb_pressed() {}

  private:
    static InGameGUI* level_controller();
};

}  // namespace game
