/*
 * Sends one failure event for the current level when its node starts, then raises that level's
 * counter in the preferences. The fetcher supplies the start of the event name, so without one
 * neither step happens and the counter keeps its value.
 */
#include "game/promo/Level_Fail_Analytics.h"

#include <string>

#include "engine/prefs/pref_store.h"
#include "game/level/GameManager.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/analytics_support.h"

namespace game {

void Level_Fail_Analytics::on_start() {
    const int n = GameManager::level_no;
    if (n > kLastReportedLevel) return;
    server_script = promo::find_fetcher();
    const Get_Data_From_Server* fetcher = server_script.get();
    if (!fetcher) return;
    auto& prefs = engine::prefs();
    // Level 3 gives the key "level_no_3_fail_count", so each level has a counter of its own.
    const std::string key = "level_no_" + std::to_string(n) + "_fail_count";
    const int count = prefs.get_int(key);
    // The parameter carries the level number; the stored counter only counts.
    promo::send_event(*fetcher, "_Level_no_" + std::to_string(n), "_Fail_count_is", n);
    prefs.set_int(key, count + 1);
}

}  // namespace game

using game::Level_Fail_Analytics;
ENGINE_REGISTER(Level_Fail_Analytics, engine::NodeScript) {
    r.field("server_script", &Level_Fail_Analytics::server_script);
}
