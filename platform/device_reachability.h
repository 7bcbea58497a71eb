#pragma once
// Network reachability as the device reports it: the World's device facts (offline when
// started with --offline; the driver may change them while the game runs).
#include "engine/service/reachability.h"

namespace platform {

class DeviceReachability final : public engine::service::Reachability {
  public:
    bool online() const override;
};

}  // namespace platform
