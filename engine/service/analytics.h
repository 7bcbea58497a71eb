#pragma once
// Analytics (shape: answer_queue.h): named custom events with a dictionary of whole-number
// parameters, fire and forget. Nothing answers: the game never sees whether one arrived.
#include <map>
#include <string>

namespace engine::service {

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void custom_event(const std::string& name,
                              const std::map<std::string, int>& params) = 0;
};

// No analytics in this build: says so once and drops the events.
class NullAnalytics final : public Analytics {
  public:
    void custom_event(const std::string& name, const std::map<std::string, int>& params) override;

  private:
    bool logged_ = false;
};

// The current World's analytics: the one provided, else a NullAnalytics.
Analytics& analytics();

}  // namespace engine::service
