#pragma once
// The coin-pack panel: its six buttons ask the purchase service on the services node to
// sell a coin pack, naming this panel as the node to report back to. While a purchase is
// under way `status_text` says so, and then shows the store's answer (told by
// purchase_succeeded).
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class nec_selection : public engine::NodeScript {
    ENGINE_SCRIPT(nec_selection)
  public:
    // Laid out in the scene; the code does not read them.
    std::vector<int> coins_count;
    std::vector<std::string> buy_prices;
    std::vector<engine::ScriptRef<engine::Text>> pack_coins_text_fields;
    std::vector<engine::ScriptRef<engine::Text>> pack_price_text_fields;
    static inline int pack_one_coins = 0;
    engine::NodeRef prev_panel;
    engine::NodeRef ads_obj;
    engine::ScriptRef<engine::Text> status_text;
    bool purchase_pending = false;

    void buy_coins_pack_one() { buy_pack(1, "pack one"); }
    void buy_coins_pack_two() { buy_pack(2, "pack two"); }
    void buy_coins_pack_three() { buy_pack(3, "pack three"); }
    void buy_coins_pack_fourth() { buy_pack(4, "pack fourth"); }
    void buy_coins_pack_fifth() { buy_pack(5, "pack fifth"); }
    void buy_coins_pack_sixth() { buy_pack(6, "pack sixth"); }
    void ok_pressed();
    void set_prev_panel(const engine::NodeRef& panel) { prev_panel = panel; }
    // The store's answer to this panel's purchase: "succeed" with the coins added, "fail" or
    // "cancel" (the player cancelled it) with none.
    void purchase_answered(int coins, const std::string& answer);

  protected:
    void on_start() override;
    void on_disable() override;

  private:
    void buy_pack(int pack, const char* line);
    void show_status(const std::string& text);
};

}  // namespace game
