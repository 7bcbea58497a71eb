/*
 * Supplies the fallback client, whose requests fail through the answer queue, and the request
 * object that ties one GET to its holder's life.
 */
#include "engine/service/http.h"

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine::service {

uint64_t NullHttp::get(const std::string&, Done done) {
    if (!logged_) {
        log_info("no HTTP client in this build: downloads fail");
        logged_ = true;
    }
    const uint64_t id = next_id_++;
    answers().post([this, alive = lifetime_.token(), id, done = std::move(done)] {
        // alive is tested first: once the client is gone, cancelled_ must not be touched. erase()
        // returns 1 for a cancelled id and forgets it.
        if (alive.expired() || cancelled_.erase(id)) return;
        done(HttpAnswer{false, 0, {}, "no HTTP client"});
    });
    return id;
}

Http& http() {
    Services& services = World::current().services();
    if (Http* provided = services.find<Http>()) return *provided;
    return services.provide<Http>(std::make_unique<NullHttp>());
}

HttpRequest::HttpRequest(const std::string& url) : client_(&http()) {
    client_alive_ = client_->token();
    // Weak, so an answer that arrives after the request is gone is dropped.
    std::weak_ptr<std::optional<HttpAnswer>> slot = answer_;
    id_ = client_->get(url, [slot](const HttpAnswer& a) {
        if (auto s = slot.lock()) *s = a;
    });
}

HttpRequest::~HttpRequest() {
    // An answered request or a vanished client leaves nothing to cancel.
    if (!done() && !client_alive_.expired()) client_->cancel(id_);
}

}  // namespace engine::service
