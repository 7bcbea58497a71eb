/*
 * Turns a button press into two messages to the node tagged `tags::ads_obj`, first who is asking
 * and then which pack. `purchase_pending` is raised after that, and a later call of
 * purchase_answered shows its result only while the flag is up. Coins are not changed here; the
 * panel only writes its status line.
 */
#include "game/progress/nec_selection.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/progress/menu_support.h"
#include "game/progress/shop_support.h"

namespace game {

void nec_selection::on_start() {
    ads_obj = tagged(tags::ads_obj);
}

void nec_selection::buy_pack(int pack, const char* line) {
    engine::log_info(line);
    // The reference can be empty by the time of a press, so the tag is looked up again. With still
    // no service node the press ends before the flag and the status are touched.
    if (!ads_obj.get()) ads_obj = tagged(tags::ads_obj);
    engine::SceneNode* service = ads_obj.get();
    if (!service) return;
    // The panel names itself first, so the service can note who is asking before it is told which
    // pack to sell.
    engine::world().send(service, msg::get_callback_gameobject, engine::NodeRef(&node()));
    engine::world().send(service, msg::buy_cash_pack(pack));
    purchase_pending = true;
    show_status(translated(texts::purchase_pending));
}

void nec_selection::purchase_answered(int coins, const std::string& answer) {
    // purchase_succeeded calls this on each panel it finds, so a panel that did not ask, or has
    // had its answer, must leave its text alone.
    if (!purchase_pending) return;
    purchase_pending = false;
    if (answer == "succeed") {
        // For 500 coins the line is the translated text followed by " +500".
        show_status(translated(texts::coins_added) + " +" + std::to_string(coins));
    } else {
        // An answer that is neither "succeed" nor "cancel" is shown as a failure.
        show_status(
            translated(answer == "cancel" ? texts::purchase_cancelled : texts::purchase_failed));
    }
}

// A panel closed before the answer starts the next visit without an old status; the coins
// of a late answer still reach the balance.
void nec_selection::on_disable() {
    purchase_pending = false;
    show_status("");
}

void nec_selection::show_status(const std::string& text) {
    if (engine::Text* t = status_text.get()) t->text = text;
}

void nec_selection::ok_pressed() {
    set_active(prev_panel, true);
    node().set_active(false);
    menu::send_click();
}

}  // namespace game

using game::nec_selection;
ENGINE_REGISTER(nec_selection, engine::NodeScript) {
    r.field("coins_count", &nec_selection::coins_count);
    r.field("buy_prices", &nec_selection::buy_prices);
    r.field("pack_coins_text_fields", &nec_selection::pack_coins_text_fields);
    r.field("pack_price_text_fields", &nec_selection::pack_price_text_fields);
    r.static_value("pack_one_coins", &nec_selection::pack_one_coins);
    r.field("prev_panel", &nec_selection::prev_panel);
    r.field("ads_obj", &nec_selection::ads_obj);
    r.field("status_text", &nec_selection::status_text);
    r.field("purchase_pending", &nec_selection::purchase_pending);
    r.method<&nec_selection::buy_coins_pack_one>("buy_coins_pack_one");
    r.method<&nec_selection::buy_coins_pack_two>("buy_coins_pack_two");
    r.method<&nec_selection::buy_coins_pack_three>("buy_coins_pack_three");
    r.method<&nec_selection::buy_coins_pack_fourth>("buy_coins_pack_fourth");
    r.method<&nec_selection::buy_coins_pack_fifth>("buy_coins_pack_fifth");
    r.method<&nec_selection::buy_coins_pack_sixth>("buy_coins_pack_sixth");
    r.method<&nec_selection::ok_pressed>("ok_pressed");
    r.method<&nec_selection::set_prev_panel>("set_prev_panel");
}
