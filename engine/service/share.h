#pragma once
// Outside service: the platform's share sheet, given a title, a subject and a message.
#include <memory>
#include <string>

namespace engine::service {

class Share {
  public:
    virtual ~Share() = default;
    virtual void share(const std::string& title, const std::string& subject,
                       const std::string& message) = 0;
};

// The installed share sheet, or the null form (shares nothing, logs once).
Share& share();
bool has_share();
std::unique_ptr<Share> install_share(std::unique_ptr<Share> sheet);

}  // namespace engine::service
