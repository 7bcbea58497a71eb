/*
 * Passes fixed texts, the last with the rate link appended, to the engine's share service. Both
 * methods leave at once off Android; starting only logs whether the service is present, and
 * share_game makes the call.
 */
#include "game/promo/Share.h"

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/service/share.h"
#include "game/promo/links.h"

namespace game {
namespace {
bool on_android() {
    return engine::device().platform == engine::Platform::Android;
}
}  // namespace

void Share::on_start() {
    if (!on_android()) return;
    // The share sheet is the plug-in: the null form stands for a build without one.
    engine::log_info(engine::service::has_share() ? "sharePluginClass is not null"
                                                  : "sharePluginClass is null");
}

void Share::share_game() {
    if (!on_android()) return;
    // The two log lines bracket the plug-in call: a start without an end means the call did not
    // return normally.
    engine::log_info("share call start");
    engine::service::share().share("Quelmoria", "Real awesome game",
                                   "Try this game as a challenge " + links::rate_us_link);
    engine::log_info("share call end");
}

}  // namespace game

using game::Share;
ENGINE_REGISTER(Share, engine::NodeScript) {
    r.method<&Share::share_game>("share_game");
}
