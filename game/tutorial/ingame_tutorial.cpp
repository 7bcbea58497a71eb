/*
 * Walks the player through a chain of panels, where each step method closes one panel and opens
 * the next. The order is bullets_point, total_bullets, remaning_time, score, auto_golden_shot and
 * stablizer; from there the chain goes through either aim or zoom_pan, and both lead to shoot.
 * on_update only opens the first panel and clears them all when the level ends; the other moves
 * come from calls to the steps.
 */
#include "game/tutorial/ingame_tutorial.h"

#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/InGameGUI.h"

namespace game {

void ingame_tutorial::on_start() {
    // Once the stored flag is set, gui_ stays empty and no first panel falls due, so on_update has
    // nothing to do.
    if (engine::prefs().get(keys::tutorial) != 0) return;
    if (engine::SceneNode* gui = tagged(tags::ingamegui)) gui_ = gui->get_script<InGameGUI>();
    first_panel_due_ = true;
}

void ingame_tutorial::on_update() {
    const InGameGUI* gui = gui_.get();
    // A level that ends mid-chain puts the open panel away: it would show through the level's
    // result. The chain is not completed, so it starts again next time.
    if (gui && gui->Mode == 2) {
        // No record is kept of which panel is open, so all of them are switched off.
        for (const engine::NodeRef* panel :
             {&bullets_point, &total_bullets, &remaning_time, &score, &auto_golden_shot, &stablizer,
              &aim, &shoot, &zoom_pan})
            set_active(*panel, false);
        first_panel_due_ = false;
        return;
    }
    if (!first_panel_due_) return;
    // Without a level controller there is no mode to wait for, and the first panel opens on the
    // first update.
    if (gui && gui->Mode != 0) return;
    first_panel_due_ = false;
    set_active(bullets_point, true);
}

// It does not check that the hidden panel was the open one, so each step must be called from its
// own place in the chain.
void ingame_tutorial::step(const engine::NodeRef& hide, const engine::NodeRef& show) {
    set_active(hide, false);
    set_active(show, true);
}

void ingame_tutorial::total_bullets_tut() {
    step(bullets_point, total_bullets);
}
void ingame_tutorial::time_tut() {
    step(total_bullets, remaning_time);
}
void ingame_tutorial::score_tut() {
    step(remaning_time, score);
}
void ingame_tutorial::auto_() {
    step(score, auto_golden_shot);
}
void ingame_tutorial::stablizer_tut() {
    step(auto_golden_shot, stablizer);
}
void ingame_tutorial::zoom() {
    step(stablizer, zoom_pan);
}
void ingame_tutorial::shoot_tut() {
    step(zoom_pan, shoot);
}
void ingame_tutorial::aim_tut() {
    step(stablizer, aim);
}
void ingame_tutorial::aim_tut_com() {
    step(aim, shoot);
}

void ingame_tutorial::shoot_tut_com() {
    set_active(shoot, false);
    // The flag is written only at this last step, so leaving the chain earlier brings it back from
    // the first panel.
    engine::prefs().set(keys::tutorial, 1);
}

}  // namespace game

using game::ingame_tutorial;
ENGINE_REGISTER(ingame_tutorial, engine::NodeScript) {
    using S = ingame_tutorial;
    r.field("bullets_point", &S::bullets_point);
    r.field("total_bullets", &S::total_bullets);
    r.field("remaning_time", &S::remaning_time);
    r.field("score", &S::score);
    r.field("auto_golden_shot", &S::auto_golden_shot);
    r.field("stablizer", &S::stablizer);
    r.field("aim", &S::aim);
    r.field("shoot", &S::shoot);
    r.field("zoom_pan", &S::zoom_pan);
    r.method<&S::total_bullets_tut>("total_bullets_tut");
    r.method<&S::time_tut>("time_tut");
    r.method<&S::score_tut>("score_tut");
    r.method<&S::wind_tut>("wind_tut");
    // The method is registered as "auto", a reserved word in C++, hence the underscore in its C++
    // name.
    r.method<&S::auto_>("auto");
    r.method<&S::stablizer_tut>("stablizer_tut");
    r.method<&S::zoom>("zoom");
    r.method<&S::shoot_tut>("shoot_tut");
    r.method<&S::aim_tut>("aim_tut");
    r.method<&S::aim_tut_com>("aim_tut_com");
    r.method<&S::shoot_tut_com>("shoot_tut_com");
}
