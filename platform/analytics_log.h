#pragma once
// The analytics stand-in: each event is appended as one JSON line to a file in the data
// directory ({"event": name, "params": {...}, "time": real seconds}) and recorded for the
// driver's `events`. Writing is fire and forget, as a real service is to the game.
#include <filesystem>

#include "engine/service/analytics.h"

namespace platform {

class AnalyticsLog : public engine::service::Analytics {
  public:
    // An empty file name records without writing (a data directory held by another game).
    explicit AnalyticsLog(std::filesystem::path file) : file_(std::move(file)) {}
    void custom_event(const std::string& name, const std::map<std::string, int>& params) override;

  private:
    std::filesystem::path file_;
    bool warned_ = false;
};

}  // namespace platform
