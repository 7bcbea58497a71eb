#pragma once
// The page's HTTP client: the browser's own fetch (emscripten's fetch API, asynchronous),
// its answers posted to the answer queue like the desktop's. The limits of HttpLimits hold.
#include <map>
#include <memory>

#include "engine/service/http.h"

namespace platform {

class WebHttp : public engine::service::Http {
  public:
    explicit WebHttp(engine::service::HttpLimits limits = {});
    ~WebHttp() override;
    uint64_t get(const std::string& url, Done done) override;
    void cancel(uint64_t id) override;

    struct Transfer;
    // The fetch of a transfer has ended (or was given up): its caller hears at a frame's end.
    void finish(Transfer& t, engine::service::HttpAnswer answer);

  private:
    engine::service::HttpLimits limits_;
    uint64_t next_id_ = 1;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace platform
