/*
 * Writes `price` as a decimal number into the label once at start; a later change of `price` is
 * not redrawn here.
 */
#include "game/progress/purchase_meta.h"

#include <string>

namespace game {

void purchase_meta::on_start() {
    if (engine::Text* label = text_label.get()) label->text = std::to_string(price);
}

}  // namespace game

using game::purchase_meta;
ENGINE_REGISTER(purchase_meta, engine::NodeScript) {
    r.field("text_label", &purchase_meta::text_label);
    r.field("number_of_items", &purchase_meta::number_of_items);
    r.field("price", &purchase_meta::price);
}
