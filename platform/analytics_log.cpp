/*
 * Sends each event to the journal and, if a file is set, appends it there.
 */
#include "platform/analytics_log.h"

#include <fstream>

#include "engine/core/journal.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace platform {

void AnalyticsLog::custom_event(const std::string& name, const std::map<std::string, int>& params) {
    engine::json entry{{"event", name}, {"params", params}};
    // Recorded before the time is added, so this call passes only name and parameters.
    engine::record("events", entry);
    if (file_.empty()) return;
    entry["time"] = engine::game_time().real_time();
    std::ofstream out(file_, std::ios::app);
    out << entry.dump() << '\n';
    // Later events still try to write; only the warning is limited to one.
    if (!out && !warned_) {
        engine::log_warning("cannot append analytics events to " + file_.string());
        warned_ = true;
    }
}

}  // namespace platform
