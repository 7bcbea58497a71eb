/*
 * Runs a timed bar and then calls now_start on the linked script. While it runs, timeToLoad is the
 * clock and originalTime holds the duration.
 */
#include "game/progress/fake_loading.h"

#include "engine/core/world.h"

namespace game {

void fake_loading::on_enable() {
    if (engine::Image* bar = buttonToLoad.get()) {
        if (bar->fillMethod == engine::FillMethod::None)
            bar->fillMethod = engine::FillMethod::Horizontal;
        bar->fillAmount = 0;
    }
    // The duration must be saved before timeToLoad is zeroed to count up.
    originalTime = timeToLoad;
    timeToLoad = 0;
    canRun = true;
}

void fake_loading::on_update() {
    if (!canRun) return;
    timeToLoad += static_cast<float>(engine::game_time().delta_time());
    // A duration of zero or less shows a full bar and avoids dividing by zero.
    if (engine::Image* bar = buttonToLoad.get())
        bar->set_fill_amount(originalTime > 0 ? timeToLoad / originalTime : 1);
    if (timeToLoad > originalTime) {
        // Cleared before the call so that later updates do not start the load again.
        canRun = false;
        if (preloadingscene* boot = preloadingscene_script.get()) boot->now_start();
    }
}

}  // namespace game

using game::fake_loading;
ENGINE_REGISTER(fake_loading, engine::NodeScript) {
    r.field("timeToLoad", &fake_loading::timeToLoad);
    r.field("buttonToLoad", &fake_loading::buttonToLoad);
    r.field("canRun", &fake_loading::canRun);
    r.field("originalTime", &fake_loading::originalTime);
    r.field("preloadingscene_script", &fake_loading::preloadingscene_script);
}
