/*
 * Runs HTTP GET requests on the game's own frame loop. get stores a Transfer under a fresh id and
 * adds its handle to the shared multi handle; pump, called each frame, moves the transfers on and
 * turns finished ones into answers. finish removes the entry and posts the callback, while cancel
 * removes it without calling back. transfers_ owns each request's state, and libcurl holds raw
 * pointers into it, so a handle must be dropped before its entry is erased.
 */
#ifndef __EMSCRIPTEN__
#include "platform/curl_http.h"

#include <curl/curl.h>

#include "engine/core/world_internal.h"

namespace platform {

using engine::service::HttpAnswer;

// Held by unique_ptr, so its address stays fixed while the map changes; libcurl keeps that address
// for on_data.
struct CurlHttp::Transfer {
    CURL* easy = nullptr;
    std::string body;
    size_t max_bytes = 0;
    bool too_large = false;
    Done done;
};

namespace {

size_t on_data(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlHttp::Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never exceeds the limit. With a limit of 100 and 90
    // bytes held, 10 more are accepted and 11 are refused.
    if (t->body.size() + n > t->max_bytes) {
        t->too_large = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// The handle leaves the multi handle before it is freed, as libcurl requires. Clearing the pointer
// makes a second call do nothing.
void drop(CURLM* multi, CurlHttp::Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
}

}  // namespace

CurlHttp::CurlHttp(engine::World& world, engine::service::HttpLimits limits)
    : world_(world), limits_(limits) {
    // A function-local static is built once, so global setup happens before the first client and
    // is not repeated for later ones.
    static CurlGlobal global;
    multi_ = curl_multi_init();
    engine::internals(world_).add_system(this);
}

CurlHttp::~CurlHttp() {
    // Leaves the frame loop first, then releases each request, and the multi handle last.
    engine::internals(world_).remove_system(this);
    for (auto& [id, t] : transfers_) drop(static_cast<CURLM*>(multi_), *t);
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

uint64_t CurlHttp::get(const std::string& url, Done done) {
    const uint64_t id = next_id_++;
    auto t = std::make_unique<Transfer>();
    t->max_bytes = limits_.max_body_bytes;
    t->done = std::move(done);
    Transfer& transfer = *t;
    // Stored before the handle is created, so that finish can find the entry if creation fails.
    transfers_[id] = std::move(t);
    CURL* easy = curl_easy_init();
    if (!easy) {
        finish(id, HttpAnswer{false, 0, {}, "cannot start a request"});
        return id;
    }
    transfer.easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect therefore arrives as its own status, such as 302, which pump reports as an error.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits_.connect_timeout_seconds * 1000));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.timeout_seconds * 1000));
    // Rejects a body whose announced size is too large; on_data covers bodies that turn out larger
    // as they arrive.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits_.max_body_bytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_data);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    // The id travels in the pointer value itself, and pump turns it back into a number.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(id));
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    return id;
}

void CurlHttp::pump() {
    if (transfers_.empty()) return;
    CURLM* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &priv);
        const uint64_t id = reinterpret_cast<uint64_t>(priv);
        const auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;
        Transfer& t = *it->second;
        HttpAnswer a;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        a.status = static_cast<int>(status);
        // Read before drop, because the message is no longer valid once its handle is removed. An
        // abort by on_data shows up as a general write error, so the flag selects the clearer
        // text.
        if (m->data.result != CURLE_OK) {
            a.error = t.too_large || m->data.result == CURLE_FILESIZE_EXCEEDED
                          ? "the answer is larger than " + std::to_string(limits_.max_body_bytes) +
                                " bytes"
                          : curl_easy_strerror(m->data.result);
        } else if (status < 200 || status > 299) {
            a.error = "HTTP status " + std::to_string(status);
        } else {
            a.ok = true;
            a.body = std::move(t.body);
        }
        drop(multi, t);
        finish(id, std::move(a));
    }
}

// The transfer ends here; its caller hears of it at the frame's end.
void CurlHttp::finish(uint64_t id, HttpAnswer answer) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    // Moved out first, since erasing the entry destroys the Transfer that holds it.
    Done done = std::move(it->second->done);
    transfers_.erase(it);
    engine::service::answers().post(
        [alive = lifetime_.token(), done = std::move(done), answer = std::move(answer)] {
            // The queue can run this after the client is gone; the expired token then suppresses
            // the callback.
            if (!alive.expired() && done) done(answer);
        });
}

// An unknown or already finished id is ignored, and an answer already posted is not withdrawn.
void CurlHttp::cancel(uint64_t id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    drop(static_cast<CURLM*>(multi_), *it->second);
    transfers_.erase(it);
}

}  // namespace platform
#endif
