/*
 * Downloads over HTTP through the browser's own fetch, in Emscripten builds only. A request is
 * filed as a Transfer under a fresh id before it starts; the browser's callbacks reach that
 * Transfer through userData, turn the outcome into an HttpAnswer and pass it to finish(). That
 * takes the Transfer out of the map, closes the fetch and posts the caller's callback to the
 * answer queue. Presence in the map means the outcome is still open, so a second report for one id
 * does nothing.
 */
#ifdef __EMSCRIPTEN__
#include "platform/web_http.h"

#include <emscripten/fetch.h>

#include <cstring>

namespace platform {

using engine::service::HttpAnswer;

// Held by unique_ptr in the map, so the address given to the browser as userData stays put while
// other transfers come and go.
struct WebHttp::Transfer {
    WebHttp* client = nullptr;
    uint64_t id = 0;
    emscripten_fetch_t* fetch = nullptr;
    size_t max_bytes = 0;
    Done done;
};

namespace {

WebHttp::Transfer* transfer_of(emscripten_fetch_t* f) {
    return static_cast<WebHttp::Transfer*>(f->userData);
}

std::string too_large(size_t max) {
    return "the answer is larger than " + std::to_string(max) + " bytes";
}

void on_success(emscripten_fetch_t* f) {
    WebHttp::Transfer* t = transfer_of(f);
    HttpAnswer a;
    a.status = f->status;
    // Size is judged before status, so an answer that fails both tests reports its size; either
    // refusal leaves the body empty.
    if (f->numBytes > t->max_bytes) {
        a.error = too_large(t->max_bytes);
    } else if (f->status < 200 || f->status > 299) {
        a.error = "HTTP status " + std::to_string(f->status);
    } else {
        a.ok = true;
        a.body.assign(f->data, static_cast<size_t>(f->numBytes));
    }
    t->client->finish(*t, std::move(a));
}

void on_error(emscripten_fetch_t* f) {
    WebHttp::Transfer* t = transfer_of(f);
    HttpAnswer a;
    a.status = f->status;
    // Status 0 means that no HTTP response arrived, so there is no number to report.
    a.error = f->status ? "HTTP status " + std::to_string(f->status) : "the request failed";
    t->client->finish(*t, std::move(a));
}

// A body that announces itself, or grows, beyond the limit is given up before it is all read.
void on_progress(emscripten_fetch_t* f) {
    WebHttp::Transfer* t = transfer_of(f);
    if (f->totalBytes > t->max_bytes || f->dataOffset + f->numBytes > t->max_bytes)
        t->client->finish(*t, HttpAnswer{false, 0, {}, too_large(t->max_bytes)});
}

}  // namespace

WebHttp::WebHttp(engine::service::HttpLimits limits) : limits_(limits) {}

WebHttp::~WebHttp() {
    for (auto& [id, t] : transfers_)
        if (t->fetch) emscripten_fetch_close(t->fetch);
}

uint64_t WebHttp::get(const std::string& url, Done done) {
    const uint64_t id = next_id_++;
    auto t = std::make_unique<Transfer>();
    t->client = this;
    t->id = id;
    t->max_bytes = limits_.max_body_bytes;
    t->done = std::move(done);
    Transfer& transfer = *t;
    transfers_[id] = std::move(t);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(limits_.timeout_seconds * 1000);
    attr.onsuccess = on_success;
    attr.onerror = on_error;
    attr.onprogress = on_progress;
    attr.userData = &transfer;
    transfer.fetch = emscripten_fetch(&attr, url.c_str());
    if (!transfer.fetch && transfers_.count(id))
        finish(transfer, HttpAnswer{false, 0, {}, "cannot start a request"});
    return id;
}

void WebHttp::finish(Transfer& t, HttpAnswer answer) {
    const auto it = transfers_.find(t.id);
    if (it == transfers_.end()) return;
    // The entry leaves the map before the fetch is closed: closing a fetch in flight calls its
    // onerror, which comes back here, finds no id and returns. Until then the local owner keeps
    // the Transfer alive.
    std::unique_ptr<Transfer> owned = std::move(it->second);
    transfers_.erase(it);
    if (owned->fetch) emscripten_fetch_close(owned->fetch);
    engine::service::answers().post(
        [alive = lifetime_.token(), done = std::move(owned->done), answer = std::move(answer)] {
            if (!alive.expired() && done) done(answer);
        });
}

void WebHttp::cancel(uint64_t id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    if (it->second->fetch) emscripten_fetch_close(it->second->fetch);
    transfers_.erase(it);
}

}  // namespace platform
#endif
