#pragma once
// The desktop's HTTP client: libcurl's multi interface, advanced without waiting once per
// frame, its answers posted to the answer queue. Only http and https are spoken, redirects
// are not followed, and the limits of engine::service::HttpLimits hold.
#include <map>
#include <memory>

#include "engine/core/engine_system.h"
#include "engine/service/http.h"

namespace engine {
class World;
}

namespace platform {

class CurlHttp final : public engine::service::Http, public engine::EngineSystem {
  public:
    explicit CurlHttp(engine::World& world, engine::service::HttpLimits limits = {});
    ~CurlHttp() override;
    uint64_t get(const std::string& url, Done done) override;
    void cancel(uint64_t id) override;
    void frame_input() override { pump(); }
    size_t running() const { return transfers_.size(); }

    struct Transfer;

  private:
    void pump();
    void finish(uint64_t id, engine::service::HttpAnswer answer);

    engine::World& world_;
    engine::service::HttpLimits limits_;
    void* multi_ = nullptr;
    uint64_t next_id_ = 1;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace platform
