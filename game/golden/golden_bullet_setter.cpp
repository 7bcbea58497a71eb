/*
 * Clears the shared golden bullet flag once on start and keeps no state of its own.
 */
#include "game/golden/golden_bullet_setter.h"

#include "game/golden/golden_effect_controller.h"

namespace game {

void golden_bullet_setter::on_start() {
    golden_effect_controller::is_golden_bullet = false;
}

}  // namespace game

using game::golden_bullet_setter;
ENGINE_REGISTER(golden_bullet_setter, engine::NodeScript) {}
