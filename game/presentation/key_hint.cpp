/*
 * Deactivates the node as soon as it is enabled on a device without a keyboard.
 */
#include "game/presentation/key_hint.h"

#include "engine/device/device.h"

namespace game {

void key_hint::on_enable() {
    if (!engine::device().keyboard) node().set_active(false);
}

}  // namespace game

using game::key_hint;
ENGINE_REGISTER(key_hint, engine::NodeScript) {}
