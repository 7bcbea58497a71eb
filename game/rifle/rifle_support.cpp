#include "game/rifle/rifle_support.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/core/names.h"

namespace game::rifle {

engine::SceneNode* tagged(std::string_view tag) {
    return engine::world().find_with_tag(tag);
}

void send_voice(const engine::MessageName& line) {
    if (engine::SceneNode* voice = tagged(tags::interactive_sound))
        engine::world().send(voice, line);
}

float move_towards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) return target;
    return current + (target > current ? max_delta : -max_delta);
}

float clamp_lo_hi(float value, float lo, float hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

}  // namespace game::rifle
