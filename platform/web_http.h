#pragma once
// The page's HTTP client: the browser's own fetch (emscripten's fetch API, asynchronous),
// polled from the frame loop like the desktop's. The body limit of HttpLimits holds.
#include <map>
#include <memory>

#include "engine/service/http.h"

namespace platform {

class WebHttp : public engine::service::Http {
  public:
    explicit WebHttp(engine::service::HttpLimits limits = {}) : limits_(limits) {}
    ~WebHttp() override;
    uint64_t get(const std::string& url) override;
    std::optional<engine::service::HttpAnswer> take(uint64_t id) override;
    void cancel(uint64_t id) override;

    struct Transfer;

  private:
    engine::service::HttpLimits limits_;
    uint64_t next_id_ = 1;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace platform
