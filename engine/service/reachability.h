#pragma once
// Whether the network can be reached (shape: answer_queue.h). A question answered at once
// from what the device last reported, so it needs no queue.

namespace engine::service {

class Reachability {
  public:
    virtual ~Reachability() = default;
    virtual bool online() const = 0;
};

// Nothing reports on the network: says so once and answers offline, the safe guess for
// anything that would otherwise wait on a network that may not be there.
class NullReachability final : public Reachability {
  public:
    bool online() const override;

  private:
    mutable bool logged_ = false;
};

// The current World's reachability: the one provided, else a NullReachability.
Reachability& reachability();

}  // namespace engine::service
