/*
 * Runs the status line of a purchase that is requested elsewhere. pressed raises the flag and
 * shows the pending text; a refusal lowers it and replaces that text, and hiding clears both.
 */
#include "game/progress/remove_ads_status.h"

#include "game/core/names.h"
#include "game/core/script_support.h"

namespace game {

void remove_ads_status::pressed() {
    purchase_pending = true;
    show(translated(texts::purchase_pending));
}

void remove_ads_status::purchase_answered(const std::string& answer) {
    // The service calls this on each script it finds, so one that was not pressed, or was already
    // answered, ignores it.
    if (!purchase_pending) return;
    purchase_pending = false;
    // Anything but "cancel" reads as a failure.
    show(translated(answer == "cancel" ? texts::purchase_cancelled : texts::purchase_failed));
}

// The next showing of the menu starts without an old status.
void remove_ads_status::on_disable() {
    purchase_pending = false;
    show("");
}

void remove_ads_status::show(const std::string& text) {
    if (engine::Text* t = status_text.get()) t->text = text;
}

}  // namespace game

using game::remove_ads_status;
ENGINE_REGISTER(remove_ads_status, engine::NodeScript) {
    r.field("status_text", &remove_ads_status::status_text);
    r.field("purchase_pending", &remove_ads_status::purchase_pending);
    r.method<&remove_ads_status::pressed>("pressed");
    r.method<&remove_ads_status::purchase_answered>("purchase_answered");
}
