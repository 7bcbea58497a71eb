/*
 * Finds the current World's share sheet, installing a NullShare on the first request when none is
 * provided.
 */
#include "engine/service/share.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine::service {

void NullShare::share(const std::string&, const std::string&, const std::string&) {
    if (!logged_) log_info("no share sheet in this build: nothing is shared");
    logged_ = true;
}

Share& share() {
    Services& services = World::current().services();
    if (Share* provided = services.find<Share>()) return *provided;
    return services.provide<Share>(std::make_unique<NullShare>());
}

bool has_share() {
    // find() creates nothing, but an earlier share() may have installed a NullShare, hence the
    // question to shares().
    Share* provided = World::current().services().find<Share>();
    return provided && provided->shares();
}

}  // namespace engine::service
