/*
 * Turns the node a little each frame about the local axis named in rotate_along, and holds it
 * still while either golden shot flag is set.
 */
#include "game/presentation/rotate.h"

#include <glm/vec3.hpp>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/golden/golden_effect_controller.h"
#include "game/golden/guided_golden_shot.h"

namespace game {

void rotate::on_update() {
    if (golden_effect_controller::is_golden_bullet || guided_golden_shot::is_auto_shot) return;
    // Scaled by frame time to stay independent of the frame rate: 10 degrees per second over 0.02
    // seconds gives 0.2 degrees.
    const float step = speed * static_cast<float>(engine::game_time().delta_time());
    glm::vec3 turn(0);
    // The match is exact, so "X" or an empty string ends in the log branch and the prop stays
    // still.
    if (rotate_along == "x") {
        turn.x = step;
    } else if (rotate_along == "y") {
        turn.y = step;
    } else if (rotate_along == "z") {
        turn.z = step;
    } else {
        // Once per script: the same mistake every frame would bury the rest of the log.
        if (!reported_)
            engine::log_info("please! check your cordinate for rotating for " + node().name());
        reported_ = true;
        return;
    }
    transform().rotate_local(turn);
}

}  // namespace game

using game::rotate;
ENGINE_REGISTER(rotate, engine::NodeScript) {
    r.field("rotate_along", &rotate::rotate_along);
    r.field("speed", &rotate::speed);
}
