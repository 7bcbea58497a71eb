#pragma once
// HTTP downloads of text and pictures (shape: answer_queue.h). A GET returns at once; its
// answer runs the caller's `done` through the answer queue at a frame's end, so a slow or
// silent server costs no frame time. The desktop form runs on libcurl, the page form on the
// browser's fetch; every form keeps the limits below.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/service/answer_queue.h"

namespace engine::service {

struct HttpAnswer {
    bool ok = false;    // a complete 2xx answer
    int status = 0;     // HTTP status, 0 when none arrived
    std::string body;   // empty unless ok
    std::string error;  // why it failed, for the log
};

// An answer larger than max_body_bytes fails, and so does a request not finished within
// timeout_seconds.
struct HttpLimits {
    size_t max_body_bytes = 4 * 1024 * 1024;
    double connect_timeout_seconds = 5;
    double timeout_seconds = 15;
};

class Http {
  public:
    using Done = std::function<void(const HttpAnswer&)>;

    virtual ~Http() = default;
    // Starts a GET; `done` runs once, later, with the answer. The id is never 0.
    virtual uint64_t get(const std::string& url, Done done) = 0;
    // Drops a request: its `done` never runs.
    virtual void cancel(uint64_t id) = 0;

    // Expires with the client, so a request that outlives it does not call back into it.
    std::weak_ptr<void> token() const { return lifetime_.token(); }

  protected:
    Lifetime lifetime_;
};

// No HTTP client in this build: says so once, and every request fails.
class NullHttp final : public Http {
  public:
    uint64_t get(const std::string& url, Done done) override;
    void cancel(uint64_t id) override { cancelled_.insert(id); }

  private:
    bool logged_ = false;
    uint64_t next_id_ = 1;
    std::set<uint64_t> cancelled_;
};

// The current World's client: the one provided, else a NullHttp made on first use.
Http& http();

// One request held by a step task: done() turns true once the answer is in; dropping the
// request (the task ended with its node) cancels it.
class HttpRequest {
  public:
    explicit HttpRequest(const std::string& url);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    bool done() const { return answer_->has_value(); }
    const HttpAnswer& answer() const { return **answer_; }

  private:
    Http* client_;
    std::weak_ptr<void> client_alive_;
    std::shared_ptr<std::optional<HttpAnswer>> answer_ =
        std::make_shared<std::optional<HttpAnswer>>();
    uint64_t id_ = 0;
};

}  // namespace engine::service
