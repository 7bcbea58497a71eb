/*
 * Clicks a button: scene bindings first, then run-time listeners, or just a warning when it is
 * inactive or not interactable.
 */
#include "engine/ui/button.h"

#include "engine/core/log.h"

namespace engine {

void Button::press() {
    if (!is_active_and_enabled() || !interactable) {
        log_warning(node().path() + ": the button is not interactable");
        return;
    }
    // A button has no value of its own, hence the empty one.
    ui::run_bindings(onClick, Value{}, node().path());
    listeners_.invoke();
}

ENGINE_REGISTER(Button, NodeScript) {
    r.field("interactable", &Button::interactable);
    r.field("onClick", &Button::onClick);
    r.field("keys", &Button::keys);
    r.method<&Button::press>("press");
}

}  // namespace engine
