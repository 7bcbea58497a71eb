/*
 * Fades a mesh's tint in two stages: fade_out captures the current colour and arms the fade, then
 * each update raises the alpha and writes it to the mesh until the goal is reached.
 */
#include "game/golden/fade_in_out.h"

#include <glm/common.hpp>

#include "engine/core/world.h"

namespace game {

namespace {
constexpr const char* kTint = "_TintColor";
}

// Keeps the mesh's red, green and blue but restarts alpha at 0; the mesh itself changes only at
// the next update.
void fade_in_out::fade_out() {
    is_fade_out = true;
    fade_out_value = 0.5f;
    if (engine::MeshRenderer* r = render_to_fade.get()) start_color = r->get_color(kTint);
    end_color = glm::vec4(start_color.x, start_color.y, start_color.z, 0);
}

void fade_in_out::on_update() {
    if (!is_fade_out) return;
    const float step = 0.7f * static_cast<float>(engine::game_time().delta_time());
    // Alpha gains 0.7 per second of game time, capped at 1, so reaching 0.5 takes about 0.71
    // seconds, and longer in slow motion.
    end_color.w = end_color.w + glm::min(step, 1 - end_color.w);
    if (engine::MeshRenderer* r = render_to_fade.get()) r->set_color(kTint, end_color);
    if (end_color.w >= fade_out_value) {
        lerper = 0;
        is_fade_out = false;
    }
}

}  // namespace game

using game::fade_in_out;
ENGINE_REGISTER(fade_in_out, engine::NodeScript) {
    r.field("mat_to_fade", &fade_in_out::mat_to_fade);
    r.field("render_to_fade", &fade_in_out::render_to_fade);
    r.field("is_fade_out", &fade_in_out::is_fade_out);
    r.field("is_fade_in", &fade_in_out::is_fade_in);
    r.field("fade_out_value", &fade_in_out::fade_out_value);
    r.field("fade_in_value", &fade_in_out::fade_in_value);
    r.field("start_color", &fade_in_out::start_color);
    r.field("end_color", &fade_in_out::end_color);
    r.field("duration", &fade_in_out::duration);
    r.field("lerper", &fade_in_out::lerper);
    r.method<&fade_in_out::fade_out>("fade_out");
}
