#pragma once
// The item store panel: sells medic kits, air strikes and armour for coins, over the menu
// panel that was showing or over a running level, which stays paused while it is open.
#include <vector>

#include "engine/core/node.h"

namespace game {

class store_selection : public engine::NodeScript {
    ENGINE_SCRIPT(store_selection)
  public:
    engine::NodeRef weapon_sel_panel;
    engine::NodeRef nec_panel;
    engine::NodeRef loading_panel;
    bool is_game_play = false;
    int total_coins = 0;
    int total_medi_pack = 0;
    int total_air_strike_pack = 0;
    engine::NodeRef prev_panel;             // in a level: where Back and Play return
    engine::NodeRef prev_panel_for_header;  // in the menus: the panel the store opened over
    engine::NodeRef header_panel;
    std::vector<engine::NodeRef> store_item;        // entry k = the offers of category k
    std::vector<engine::NodeRef> store_item_panel;  // entry k = its description panel

    // Each buy button passes its own node, which carries the offer's purchase_meta.
    void buy_medic_pack(const engine::NodeRef& offer);
    void buy_air_strike_pack(const engine::NodeRef& offer);
    void buy_armour_pack(const engine::NodeRef& offer);
    void buy_rocket_pack(const engine::NodeRef& offer);
    void play_btn_pressed();
    void back_pressed();
    void open_nec_panel();
    void open_item(int category);
    void set_prev_panel(const engine::NodeRef& panel) { prev_panel = panel; }
    void prev_panel_rec(const engine::NodeRef& panel) { prev_panel_for_header = panel; }

  protected:
    void on_enable() override;
    void on_start() override;
    void on_disable() override;

  private:
    void seed();
    void refresh_counts();
    void buy_items(const engine::NodeRef& offer, const char* key, int& count);
};

}  // namespace game
