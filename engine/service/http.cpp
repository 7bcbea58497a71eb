#include "engine/service/http.h"

#include "engine/core/log.h"

namespace engine::service {
namespace {

class NullHttp : public Http {
  public:
    uint64_t get(const std::string&) override {
        if (!warned_) engine::log_warning("no HTTP client is installed: downloads fail");
        warned_ = true;
        return ++next_;
    }
    std::optional<HttpAnswer> take(uint64_t) override {
        HttpAnswer a;
        a.error = "no HTTP client";
        return a;
    }
    void cancel(uint64_t) override {}

  private:
    bool warned_ = false;
    uint64_t next_ = 0;
};

std::unique_ptr<Http>& installed() {
    static std::unique_ptr<Http> client;
    return client;
}

}  // namespace

Http& http() {
    static NullHttp null_form;
    return installed() ? *installed() : null_form;
}

std::unique_ptr<Http> install_http(std::unique_ptr<Http> client) {
    std::unique_ptr<Http> old = std::move(installed());
    installed() = std::move(client);
    return old;
}

}  // namespace engine::service
