/*
 * Counts down to a fixed end time and hides its node when that is reached. total_time serves both
 * as the length set beforehand and as the time left while running, so max_time keeps the full
 * length and restores it at the end.
 */
#include "game/promo/timer_counter.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"

namespace game {

void timer_counter::on_enable() {
    max_time = total_time;
    init_time = static_cast<float>(engine::game_time().real_time());
    end_time = init_time + total_time;
    filling_image = node().get_script<engine::Image>();
    counter_text = node().get_script<engine::Text>();
}

void timer_counter::on_update() {
    if (total_time > 0) {
        // Measured from the end time instead of summing frame steps, so uneven frames add no
        // drift.
        total_time = static_cast<float>(end_time - engine::game_time().real_time());
        if (engine::Image* fill = filling_image.get())
            fill->set_fill_amount(max_time > 0 ? total_time / max_time : 0);
        // Shows the seconds within the minute, rounded: 75 s left shows 15, 4.6 shows 5 and 0.4
        // shows 0.
        if (engine::Text* text = counter_text.get())
            text->text = std::to_string(std::lround(std::fmod(std::max(total_time, 0.0f), 60.0f)));
    }
    if (total_time <= 0) {
        node().set_active(false);
        // on_enable takes total_time as the new length, so it must not stay at zero.
        total_time = max_time;
    }
}

}  // namespace game

using game::timer_counter;
ENGINE_REGISTER(timer_counter, engine::NodeScript) {
    r.field("total_time", &timer_counter::total_time);
    r.field("max_time", &timer_counter::max_time);
    r.field("init_time", &timer_counter::init_time);
    r.field("end_time", &timer_counter::end_time);
    r.field("filling_image", &timer_counter::filling_image);
    r.field("counter_text", &timer_counter::counter_text);
}
