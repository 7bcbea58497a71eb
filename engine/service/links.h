#pragma once
// The operating system's link opener, browser or store application (shape: answer_queue.h).
// Handing an address over is all there is; nothing answers.
#include <string>

namespace engine::service {

class Links {
  public:
    virtual ~Links() = default;
    // Hands the address over; false when it was refused.
    virtual bool open(const std::string& url) = 0;
};

// No link opener in this build: says so once and opens nothing.
class NullLinks final : public Links {
  public:
    bool open(const std::string& url) override;

  private:
    bool logged_ = false;
};

// The current World's opener: the one provided, else a NullLinks.
Links& links();

}  // namespace engine::service
