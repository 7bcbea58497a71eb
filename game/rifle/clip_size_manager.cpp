/*
 * Shows a cartridge count as a row of icons, starting from the clip size kept in game_data and
 * redrawn in full on each report.
 */
#include "game/rifle/clip_size_manager.h"

#include "game/progress/game_data.h"

namespace game {

void clip_size_manager::on_start() {
    const int full = game_data::Instance()->ist_clip_size;
    set_bullet_active(full);
    last_time_bullets = full;
}

void clip_size_manager::set_bullet_active(int cartridges) {
    // The reference value is set in on_start and not updated here, so with a full magazine of 5 a
    // report of 4 shows the effect, and so does a second report of 4.
    if (cartridges < last_time_bullets)
        if (engine::SceneNode* effect = fired_bullet_anim.get()) effect->set_active(true);
    for (size_t i = 1; i < bullets.size(); ++i) {
        engine::SceneNode* icon = bullets[i].get();
        if (icon) icon->set_active(static_cast<int>(i) <= cartridges);
    }
}

}  // namespace game

using game::clip_size_manager;
ENGINE_REGISTER(clip_size_manager, engine::NodeScript) {
    r.field("bullets", &clip_size_manager::bullets);
    r.field("fired_bullet_anim", &clip_size_manager::fired_bullet_anim);
    r.field("last_time_bullets", &clip_size_manager::last_time_bullets);
    r.method<&clip_size_manager::set_bullet_active>("set_bullet_active");
}
