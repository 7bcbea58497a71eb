/*
 * Compares the current level with a stored counter and sends a start event only when they match,
 * then moves the counter on by one.
 */
#include "game/promo/level_Start_analytics.h"

#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/level/GameManager.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/analytics_support.h"

namespace game {

void level_Start_analytics::on_start() {
    server_script = promo::find_fetcher();
    int level = GameManager::level_no;
    // Level 0 becomes 1 here and is written back, so later readers of GameManager see 1 too.
    if (level <= 0) GameManager::level_no = ++level;
    auto& prefs = engine::prefs();
    const int count = prefs.get(keys::level_start_count);
    // With the counter at 3, starting level 3 reports and stores 4; replaying level 3, or starting
    // level 5, then reports nothing.
    if (count != level) return;
    // A scene started without the boot scene has no fetcher and reports nothing.
    const Get_Data_From_Server* fetcher = server_script.get();
    if (!fetcher) return;
    promo::send_event(*fetcher, "_Level_Start", "level_number", count);
    prefs.set(keys::level_start_count, count + 1);
}

}  // namespace game

using game::level_Start_analytics;
ENGINE_REGISTER(level_Start_analytics, engine::NodeScript) {
    r.field("server_script", &level_Start_analytics::server_script);
}
