/*
 * Picks which page of level buttons is active, from the stored highest level at first and from the
 * arrows afterwards. choose_page turns the level into a page number; show_page enables that page,
 * disables the others and records it in count, from which the arrows step. on_start reads the
 * store once, and later showings reuse that level_no.
 */
#include "game/progress/level_next_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/level_support.h"
#include "game/progress/menu_support.h"

namespace game {

void level_next_controller::on_start() {
    started_ = true;
    level_no = engine::prefs().get(keys::levels_unlocked);
    choose_page();
}

void level_next_controller::on_enable() {
    // The first showing is chosen before the first frame, from the store.
    if (started_) choose_page();
}

void level_next_controller::choose_page() {
    // A page size of 0 or less skips the division and ends on page 1.
    panel_no = how_many_level_in_one_panel > 0
                   ? static_cast<float>(level_no) / static_cast<float>(how_many_level_in_one_panel)
                   : 0;
    // Rounding up keeps a full page's last level on it: with 10 per page, level 10 gives 1.0 and
    // page 1, level 11 gives 1.1 and page 2.
    int page = panel_no <= 1 ? 1 : static_cast<int>(std::ceil(panel_no));
    // The pages hold one mission's positions while the stored level is global: a level
    // beyond the last page opens the page of its position within the mission.
    const int per_pager = last_page() * how_many_level_in_one_panel;
    if (page > last_page() && per_pager > 0) {
        // With 5 pages of 10, level 63 asks for page 7; (63 - 1) % 50 + 1 is position 13, and (13
        // + 9) / 10 is page 2. Subtracting 1 first keeps level 100 at position 50 instead of 0.
        const int position = (level_no - 1) % per_pager + 1;
        page =
            std::max(1, (position + how_many_level_in_one_panel - 1) / how_many_level_in_one_panel);
    }
    show_page(page);
}

void level_next_controller::show_page(int page) {
    count = page;
    for (size_t i = 1; i < panels.size(); ++i) set_active(panels[i], static_cast<int>(i) == page);
}

void level_next_controller::next_btn_click() {
    if (last_page() < 1) return;
    show_page(count >= last_page() ? 1 : count + 1);
    menu::send_click(engine::SendMode::Quiet);
}

void level_next_controller::pre_btn_click() {
    if (last_page() < 1) return;
    show_page(count <= 1 ? last_page() : count - 1);
    menu::send_click(engine::SendMode::Quiet);
}

}  // namespace game

using game::level_next_controller;
ENGINE_REGISTER(level_next_controller, engine::NodeScript) {
    r.field("panels", &level_next_controller::panels);
    r.field("level_no", &level_next_controller::level_no);
    r.field("panel_no", &level_next_controller::panel_no);
    r.field("count", &level_next_controller::count);
    r.field("how_many_level_in_one_panel", &level_next_controller::how_many_level_in_one_panel);
    r.method<&level_next_controller::next_btn_click>("next_btn_click");
    r.method<&level_next_controller::pre_btn_click>("pre_btn_click");
}
