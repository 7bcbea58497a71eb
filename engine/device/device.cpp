#include "engine/device/device.h"

#include <ctime>

namespace engine {

std::string Device::today_utc() const {
    if (!today.empty()) return today;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

Device& device() {
    static Device d;
    return d;
}

const char* platform_name(Platform p) {
    switch (p) {
        case Platform::Desktop: return "desktop";
        case Platform::Android: return "android";
        case Platform::Ios: return "ios";
    }
    return "desktop";
}

}  // namespace engine
