/*
 * Drops events after logging once, and looks up the current World's analytics with the null form
 * as fallback.
 */
#include "engine/service/analytics.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine::service {

void NullAnalytics::custom_event(const std::string&, const std::map<std::string, int>&) {
    if (!logged_) log_info("no analytics in this build: events are dropped");
    logged_ = true;
}

// Looked up on each call, so the result follows World::current().
Analytics& analytics() {
    Services& services = World::current().services();
    if (Analytics* provided = services.find<Analytics>()) return *provided;
    return services.provide<Analytics>(std::make_unique<NullAnalytics>());
}

}  // namespace engine::service
