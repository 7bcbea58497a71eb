/*
 * Reports offline when no reachability service was provided, and finds or installs the current
 * World's one.
 */
#include "engine/service/reachability.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine::service {

bool NullReachability::online() const {
    if (!logged_) {
        log_info("no network reachability in this build: offline");
        logged_ = true;
    }
    return false;
}

Reachability& reachability() {
    Services& services = World::current().services();
    if (Reachability* provided = services.find<Reachability>()) return *provided;
    // The services own the null form, so later calls reach the same object and its log line is not
    // repeated.
    return services.provide<Reachability>(std::make_unique<NullReachability>());
}

}  // namespace engine::service
