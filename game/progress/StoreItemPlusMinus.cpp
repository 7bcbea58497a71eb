/*
 * Shows one offer of a list at a time; plus and minus step through it by way of show, which stops
 * at both ends, and then send a click.
 */
#include "game/progress/StoreItemPlusMinus.h"

#include "game/core/script_support.h"
#include "game/progress/menu_support.h"
#include "game/progress/shop_support.h"

namespace game {

void StoreItemPlusMinus::show(int index) {
    for (const engine::NodeRef& n : items) set_active(n, false);
    // Leaving here keeps `last` from becoming -1 and indexing an empty list.
    if (items.empty()) return;
    const int last = static_cast<int>(items.size()) - 1;
    // With three offers, plus at index 2 asks for 3 and stays on 2.
    current = index < 0 ? 0 : (index > last ? last : index);
    set_active(items[static_cast<size_t>(current)], true);
}

void StoreItemPlusMinus::on_start() {
    show(0);
}

void StoreItemPlusMinus::plus() {
    show(current + 1);
    menu::send_click(engine::SendMode::Quiet);
}

void StoreItemPlusMinus::minus() {
    show(current - 1);
    menu::send_click(engine::SendMode::Quiet);
}

}  // namespace game

using game::StoreItemPlusMinus;
ENGINE_REGISTER(StoreItemPlusMinus, engine::NodeScript) {
    r.field("items", &StoreItemPlusMinus::items);
    r.field("current", &StoreItemPlusMinus::current);
    r.method<&StoreItemPlusMinus::plus>("plus");
    r.method<&StoreItemPlusMinus::minus>("minus");
}
