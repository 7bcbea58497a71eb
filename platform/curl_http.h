#pragma once
// The desktop's HTTP client: libcurl's multi interface, advanced without waiting whenever a
// request is polled, so the frame loop never blocks on the network. Only http and https are
// spoken, redirects are not followed, and the limits of engine::service::HttpLimits hold.
#include <map>
#include <memory>

#include "engine/service/http.h"

namespace platform {

class CurlHttp : public engine::service::Http {
  public:
    explicit CurlHttp(engine::service::HttpLimits limits = {});
    ~CurlHttp() override;
    uint64_t get(const std::string& url) override;
    std::optional<engine::service::HttpAnswer> take(uint64_t id) override;
    void cancel(uint64_t id) override;

    struct Transfer;

  private:
    void pump();

    engine::service::HttpLimits limits_;
    void* multi_ = nullptr;
    uint64_t next_id_ = 1;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace platform
