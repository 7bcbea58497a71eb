#include "game/level/time_controller.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/level/array_start_pos.h"

namespace game {

void time_controller::on_enable() {
    // The clock's node is inactive when the level controller sets up, so a lookup by type
    // cannot find it then: the clock hands itself over when it comes alive.
    if (engine::SceneNode* gui = tagged(tags::ingamegui)) {
        gui_script = gui->get_script<InGameGUI>();
        if (InGameGUI* g = gui_script.get()) g->time_script = this;
    }
}

void time_controller::on_start() {
    init_time = static_cast<float>(engine::game_time().time());
    if (engine::SceneNode* env = tagged(tags::env)) pos_script = env->get_script<array_start_pos>();
    if (array_start_pos* def = pos_script.get()) total_time = def->total_time;
    end_time = total_time + init_time;
    time_change_at = total_time - 1;
}

void time_controller::on_update() {
    if (is_game_ended) return;
    // Once the end is decided the time left is what it was then: the clock stops, on the
    // HUD, behind the result panels and in the coins for time kept.
    if (const InGameGUI* gui = gui_script.get())
        if (const GameManager* gm = gui->game_manager.get(); gm && gm->game_end_called) {
            is_game_ended = true;
            return;
        }
    const float left = end_time - static_cast<float>(engine::game_time().time());
    total_time = left;
    if (time_change_at >= left) {
        show(left);
        time_change_at -= 1;
    }
    if (left < -1) is_game_ended = true;
}

void time_controller::add_time(float seconds) {
    if (std::isnan(seconds)) return;
    const float now = static_cast<float>(engine::game_time().time());
    end_time += seconds;
    // An absurd bonus must not push the clock to infinity: every later step (the shown
    // minutes, the coins for time kept) would then round an infinite value.
    if (!(std::fabs(end_time - now) <= kMaxSecondsLeft))
        end_time = now + std::copysign(kMaxSecondsLeft, end_time - now);
    total_time = end_time - now;
    show(total_time);
    time_change_at = total_time - 1;
}

void time_controller::show(float seconds_left) {
    if (InGameGUI* gui = gui_script.get()) {
        gui->time_remain = seconds_left;
        gui->update_time_gui();
    }
}

}  // namespace game

using game::time_controller;
ENGINE_REGISTER(time_controller, engine::NodeScript) {
    r.field("total_time", &time_controller::total_time);
    r.field("init_time", &time_controller::init_time);
    r.field("end_time", &time_controller::end_time);
    r.field("time_change_at", &time_controller::time_change_at);
    r.field("is_game_ended", &time_controller::is_game_ended);
    r.field("gui_script", &time_controller::gui_script);
    r.field("pos_script", &time_controller::pos_script);
    r.method<&time_controller::add_time>("add_time");
}
