/*
 * Glides a strip of level buttons from its resting place to the one that brings the current level
 * to the reference node. Enabling starts begin_scroll, which waits a frame, measures the way and
 * sets `start`; on_update then moves the strip one step per frame until time_Fac passes 1. A drag
 * or a disable clears `start`, and a disable also puts the strip back where begin_scroll found it.
 */
#include "game/progress/LevelSelectionScroll.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/progress/level_selection_locking.h"
#include "game/progress/mission_sel_locking.h"

namespace game {

void LevelSelectionScroll::on_enable() {
    start_task(&LevelSelectionScroll::begin_scroll);
}

engine::Task LevelSelectionScroll::begin_scroll() {
    co_await engine::next_frame();
    engine::SceneNode* strip = panel.get();
    if (!strip) co_return;
    // The fraction begins one step in, not at 0: with 20 frames it runs 0.05, 0.10 and so on, and
    // the twentieth update lands on 1.
    time_Fac = 1 / frames;
    OriginalPos_PanelObj = strip->transform().position();
    // The nearest ancestor with a level_selection_locking supplies the level nodes; without one,
    // the list set on this script stays in use.
    for (engine::SceneNode* n = node().parent(); n; n = n->parent()) {
        if (auto* locks = n->get_script<level_selection_locking>()) {
            Levels_Unlocked = locks->unlocked_levels;
            break;
        }
    }
    UnLocked_Level = engine::prefs().get(keys::levels_unlocked);
    if (UnLocked_Level > mission_sel_locking::levels_in_mission) UnLocked_Level = 1;
    engine::SceneNode* reference = Com1.get();
    // The level number is used directly as the index. A number outside the list, or an empty
    // reference, ends the task with `start` still false, so the strip stays put.
    engine::SceneNode* target =
        UnLocked_Level >= 0 && static_cast<size_t>(UnLocked_Level) < Levels_Unlocked.size()
            ? Levels_Unlocked[static_cast<size_t>(UnLocked_Level)].get()
            : nullptr;
    if (!reference || !target) co_return;
    const glm::vec3 a = reference->transform().position();
    const glm::vec3 b = target->transform().position();
    // The distance carries no sign; the direction comes from the scroll type. With the reference
    // at x 100 and the level at x 400, the strip moves 300 to the left and the level ends on the
    // reference.
    distance = Scroll_Type == 1 ? std::fabs(a.y - b.y) : std::fabs(a.x - b.x);
    InitalPos = strip->transform().position();
    DestPos = InitalPos;
    if (Scroll_Type == 1) {
        DestPos.y += distance;
    } else {
        DestPos.x -= distance;
    }
    DestPos.z = 0;
    start = true;
}

void LevelSelectionScroll::on_update() {
    if (!start) return;
    engine::SceneNode* strip = panel.get();
    // Summed steps of 1 / frames overshoot 1 by a rounding error on the last one; that step
    // still belongs to the scroll.
    if (!strip || time_Fac > 1 + 1e-4f) {
        start = false;
        return;
    }
    const glm::vec3 at = Scroll_Type == 0 || Scroll_Type == 1
                             ? InitalPos + (DestPos - InitalPos) * time_Fac
                             : glm::vec3(0);
    strip->transform().set_position(at);
    time_Fac += 1 / frames;
}

void LevelSelectionScroll::StartDrag() {
    // Ends the glide where it stands; otherwise the next update would overwrite the position the
    // drag gives the strip.
    start = false;
}

void LevelSelectionScroll::on_disable() {
    start = false;
    if (engine::SceneNode* strip = panel.get())
        strip->transform().set_position(OriginalPos_PanelObj);
}

}  // namespace game

using game::LevelSelectionScroll;
ENGINE_REGISTER(LevelSelectionScroll, engine::NodeScript) {
    r.field("Scroll_Type", &LevelSelectionScroll::Scroll_Type);
    r.field("frames", &LevelSelectionScroll::frames);
    r.field("Com1", &LevelSelectionScroll::Com1);
    r.field("panel", &LevelSelectionScroll::panel);
    r.field("OriginalPos_PanelObj", &LevelSelectionScroll::OriginalPos_PanelObj);
    r.field("Levels_Unlocked", &LevelSelectionScroll::Levels_Unlocked);
    r.field("UnLocked_Level", &LevelSelectionScroll::UnLocked_Level);
    r.field("start", &LevelSelectionScroll::start);
    r.field("distance", &LevelSelectionScroll::distance);
    r.field("InitalPos", &LevelSelectionScroll::InitalPos);
    r.field("DestPos", &LevelSelectionScroll::DestPos);
    r.field("time_Fac", &LevelSelectionScroll::time_Fac);
    r.method<&LevelSelectionScroll::StartDrag>("StartDrag");
    r.method<&LevelSelectionScroll::begin_scroll>("begin_scroll");
}
