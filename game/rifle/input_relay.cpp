/*
 * Passes shoot and zoom presses on to a GunHanddle that it looks up when first needed; a press
 * with no holder to be found does nothing.
 */
#include "game/rifle/input_relay.h"

#include "engine/core/world.h"
#include "game/rifle/GunHanddle.h"

namespace game {

GunHanddle* input_relay::holder() {
    // The node's own children come before the rest of the world. A failed search leaves the
    // reference empty, so the next press searches again.
    if (!gun_holder) {
        auto* found = node().get_script_in_children<GunHanddle>(true);
        gun_holder = found ? found : engine::world().find_script<GunHanddle>();
    }
    return gun_holder.get();
}

void input_relay::shoot_pressed() {
    if (GunHanddle* h = holder()) h->Shoot();
}

void input_relay::zoom_pressed() {
    if (GunHanddle* h = holder()) h->Zoom();
}

}  // namespace game

using game::input_relay;
ENGINE_REGISTER(input_relay, engine::NodeScript) {
    r.field("gun_holder", &input_relay::gun_holder);
    r.method<&input_relay::shoot_pressed>("shoot_pressed");
    r.method<&input_relay::zoom_pressed>("zoom_pressed");
}
