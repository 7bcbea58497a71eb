/*
 * Refuses addresses after logging once, and finds the current World's link opener or installs the
 * null form.
 */
#include "engine/service/links.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine::service {

bool NullLinks::open(const std::string&) {
    if (!logged_) log_info("no link opener in this build: links stay closed");
    logged_ = true;
    return false;
}

Links& links() {
    Services& services = World::current().services();
    if (Links* provided = services.find<Links>()) return *provided;
    // Owned by the services from here on, so the log flag survives between calls.
    return services.provide<Links>(std::make_unique<NullLinks>());
}

}  // namespace engine::service
