#pragma once
// Outside service: HTTP downloads of text and pictures. A request is started and then polled
// from the frame loop; polling never blocks, so a slow or silent server costs no frame time.
// The desktop form runs on libcurl, the page form on the browser's fetch; without one
// installed every request fails at once (logged once).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine::service {

struct HttpAnswer {
    bool ok = false;    // a complete 2xx answer
    int status = 0;     // HTTP status, 0 when none arrived
    std::string body;   // empty unless ok
    std::string error;  // why it failed, for the log
};

class Http {
  public:
    virtual ~Http() = default;
    // Starts a GET; the id is never 0.
    virtual uint64_t get(const std::string& url) = 0;
    // The answer once the request has ended (handed out once), else nothing.
    virtual std::optional<HttpAnswer> take(uint64_t id) = 0;
    // Drops a request and whatever it would have answered.
    virtual void cancel(uint64_t id) = 0;
};

// Limits every form keeps: an answer larger than max_body_bytes fails, and so does a request
// not finished within timeout_seconds.
struct HttpLimits {
    size_t max_body_bytes = 4 * 1024 * 1024;
    double connect_timeout_seconds = 5;
    double timeout_seconds = 15;
};

// The installed client, or the null form.
Http& http();
// Installs a client (nullptr: back to the null form); returns the previous one.
std::unique_ptr<Http> install_http(std::unique_ptr<Http> client);

// One request held by a step task: polling it ends when the answer is in; dropping it (the
// task ended with its node) cancels the request.
class HttpRequest {
  public:
    explicit HttpRequest(const std::string& url) : id_(http().get(url)) {}
    ~HttpRequest() {
        if (!answer_) http().cancel(id_);
    }
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    bool done() {
        if (!answer_) answer_ = http().take(id_);
        return answer_.has_value();
    }
    const HttpAnswer& answer() const { return *answer_; }

  private:
    uint64_t id_;
    std::optional<HttpAnswer> answer_;
};

}  // namespace engine::service
