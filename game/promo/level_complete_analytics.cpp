/*
 * Holds a reference to the fetcher and sends one event per call with the level number it is given.
 * It keeps no record of past levels, so reporting a level once is up to the caller.
 */
#include "game/promo/level_complete_analytics.h"

#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/analytics_support.h"

namespace game {

void level_complete_analytics::on_start() {
    server_script = promo::find_fetcher();
}

void level_complete_analytics::push_level_complete_data(int level_no) {
    // Looks again in case the call comes before on_start or the fetcher was not found then.
    if (!server_script) server_script = promo::find_fetcher();
    const Get_Data_From_Server* fetcher = server_script.get();
    if (!fetcher) return;
    promo::send_event(*fetcher, "_Level_Complete", "level_number", level_no);
}

}  // namespace game

using game::level_complete_analytics;
ENGINE_REGISTER(level_complete_analytics, engine::NodeScript) {
    r.field("server_script", &level_complete_analytics::server_script);
    r.method<&level_complete_analytics::push_level_complete_data>("push_level_complete_data");
}
