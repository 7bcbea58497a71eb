#pragma once
// The weapon shop panel: pages through the rifles, sells them, and on Play copies the chosen
// rifle's number and upgrade levels into game_data before the level scene loads.
#include <vector>

#include "engine/core/node.h"

namespace game {

class weapon_selection : public engine::NodeScript {
    ENGINE_SCRIPT(weapon_selection)
  public:
    int total_weapons = 3;
    int current_weapon = 0;  // 1-based
    static inline bool is_weapon_selection = false;
    std::vector<engine::NodeRef> guns;  // entry n = page of rifle n; entry 0 unused
    engine::NodeRef not_enough_coinobj;
    engine::NodeRef main_menu_panel;
    engine::NodeRef level_sel_panel;
    engine::NodeRef loading_panel;

    void next_weapon_btn_click();
    void prev_weapon_btn_click();
    // The buy button passes the node of the text that shows the price.
    void buy_weapon(const engine::NodeRef& price_text);
    void next_pressed();
    void back_pressed();
    void show_total_coins();

  protected:
    void on_enable() override;

  private:
    void show_selected_weapon();
    void copy_into_game_data();
    void show_page(int n, bool shown);
};

}  // namespace game
