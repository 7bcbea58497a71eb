#pragma once
// Outside service: analytics. Named custom events with a dictionary of whole-number
// parameters, fire and forget: the game never sees whether one was delivered.
#include <map>
#include <memory>
#include <string>

namespace engine::service {

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void custom_event(const std::string& name,
                              const std::map<std::string, int>& params) = 0;
};

// The installed service, or the null form (drops events, logs once).
Analytics& analytics();
std::unique_ptr<Analytics> install_analytics(std::unique_ptr<Analytics> service);

}  // namespace engine::service
