#pragma once
// Outside service: the operating system's link opener (browser or store application).
#include <memory>
#include <string>

namespace engine::service {

class Links {
  public:
    virtual ~Links() = default;
    // Hands the address over; false when it was refused.
    virtual bool open(const std::string& url) = 0;
};

// The installed opener, or the null form (opens nothing, logs once).
Links& links();
std::unique_ptr<Links> install_links(std::unique_ptr<Links> opener);

}  // namespace engine::service
