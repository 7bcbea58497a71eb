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
    if (!ads_obj.get()) ads_obj = tagged(tags::ads_obj);
    engine::SceneNode* service = ads_obj.get();
    if (!service) return;
    engine::world().send(service, msg::get_callback_gameobject, engine::NodeRef(&node()));
    engine::world().send(service, msg::buy_cash_pack(pack));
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
    r.method<&nec_selection::buy_coins_pack_one>("buy_coins_pack_one");
    r.method<&nec_selection::buy_coins_pack_two>("buy_coins_pack_two");
    r.method<&nec_selection::buy_coins_pack_three>("buy_coins_pack_three");
    r.method<&nec_selection::buy_coins_pack_fourth>("buy_coins_pack_fourth");
    r.method<&nec_selection::buy_coins_pack_fifth>("buy_coins_pack_fifth");
    r.method<&nec_selection::buy_coins_pack_sixth>("buy_coins_pack_sixth");
    r.method<&nec_selection::ok_pressed>("ok_pressed");
    r.method<&nec_selection::set_prev_panel>("set_prev_panel");
}
