#include "game/presentation/diable_after.h"

#include "game/core/names.h"

namespace game {

void diable_after::on_enable() {
    // A showing again before the last one ran out starts the wait afresh.
    cancel_invoke(calls::disable);
    invoke(calls::disable, disable_after);
}

void diable_after::disable() {
    node().set_active(false);
}

}  // namespace game

using game::diable_after;
ENGINE_REGISTER(diable_after, engine::NodeScript) {
    r.field("disable_after", &diable_after::disable_after);
    r.method<&diable_after::disable>("disable");
}
