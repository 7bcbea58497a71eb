/*
 * Answers date and platform-name queries; a date set on the Device takes precedence over the
 * system clock.
 */
#include "engine/device/device.h"

#include <ctime>

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine {

std::string Device::today_utc() const {
    if (!today.empty()) return today;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // gmtime_r fills the caller's own tm, and a four-digit year needs eleven bytes with the
    // terminator.
    gmtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

Device& device() {
    return World::current().services().get<Device>();
}

const char* platform_name(Platform p) {
    switch (p) {
        case Platform::Desktop:
            return "desktop";
        case Platform::Android:
            return "android";
        case Platform::Ios:
            return "ios";
    }
    return "desktop";
}

}  // namespace engine
