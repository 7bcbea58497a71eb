/*
 * Reads the device's state afresh on each call and keeps no copy.
 */
#include "platform/device_reachability.h"

#include "engine/device/device.h"

namespace platform {

bool DeviceReachability::online() const {
    return engine::device().online;
}

}  // namespace platform
