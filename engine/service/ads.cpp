/*
 * Gives ad formats readable names and finds the current World's ad networks, installing the null
 * form when none was provided.
 */
#include "engine/service/ads.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine::service {

const char* ad_format_name(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded video";
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return "ad";
}

AdNetwork* NullAds::network(const std::string&) {
    if (!logged_) {
        log_info("no advertising networks in this build: no ads are shown");
        logged_ = true;
    }
    return nullptr;
}

Ads& ads() {
    Services& services = World::current().services();
    if (Ads* provided = services.find<Ads>()) return *provided;
    // The services keep the null form, so its logged_ flag lasts across calls.
    return services.provide<Ads>(std::make_unique<NullAds>());
}

}  // namespace engine::service
