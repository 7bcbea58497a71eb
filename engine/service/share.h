#pragma once
// The platform's share sheet (shape: answer_queue.h), given a title, a subject and a message.
// Whether the player completed the share is never reported.
#include <string>

namespace engine::service {

class Share {
  public:
    virtual ~Share() = default;
    virtual void share(const std::string& title, const std::string& subject,
                       const std::string& message) = 0;
    // False for the null form only.
    virtual bool shares() const { return true; }
};

// No share sheet in this build: says so once and shares nothing.
class NullShare final : public Share {
  public:
    void share(const std::string& title, const std::string& subject,
               const std::string& message) override;
    bool shares() const override { return false; }

  private:
    bool logged_ = false;
};

// The current World's share sheet: the one provided, else a NullShare.
Share& share();
// Whether a real share sheet was provided (the share bridge reports it once).
bool has_share();

}  // namespace engine::service
