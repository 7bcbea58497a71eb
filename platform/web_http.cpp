#ifdef __EMSCRIPTEN__
#include "platform/web_http.h"

#include <emscripten/fetch.h>

#include <cstring>

namespace platform {

using engine::service::HttpAnswer;

struct WebHttp::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    size_t max_bytes = 0;
    std::optional<HttpAnswer> answer;
};

namespace {

WebHttp::Transfer* transfer_of(emscripten_fetch_t* f) {
    return static_cast<WebHttp::Transfer*>(f->userData);
}

void on_success(emscripten_fetch_t* f) {
    WebHttp::Transfer* t = transfer_of(f);
    HttpAnswer a;
    a.status = f->status;
    if (f->numBytes > t->max_bytes) {
        a.error = "the answer is larger than " + std::to_string(t->max_bytes) + " bytes";
    } else if (f->status < 200 || f->status > 299) {
        a.error = "HTTP status " + std::to_string(f->status);
    } else {
        a.ok = true;
        a.body.assign(f->data, static_cast<size_t>(f->numBytes));
    }
    t->answer = std::move(a);
    t->fetch = nullptr;
    emscripten_fetch_close(f);
}

void on_error(emscripten_fetch_t* f) {
    WebHttp::Transfer* t = transfer_of(f);
    HttpAnswer a;
    a.status = f->status;
    a.error = f->status ? "HTTP status " + std::to_string(f->status) : "the request failed";
    t->answer = std::move(a);
    t->fetch = nullptr;
    emscripten_fetch_close(f);
}

// A body that announces itself as too large is dropped before it is all read.
void on_progress(emscripten_fetch_t* f) {
    WebHttp::Transfer* t = transfer_of(f);
    if (f->totalBytes > t->max_bytes || f->dataOffset + f->numBytes > t->max_bytes) {
        HttpAnswer a;
        a.error = "the answer is larger than " + std::to_string(t->max_bytes) + " bytes";
        t->answer = std::move(a);
        t->fetch = nullptr;
        emscripten_fetch_close(f);
    }
}

}  // namespace

WebHttp::~WebHttp() {
    for (auto& [id, t] : transfers_)
        if (t->fetch) emscripten_fetch_close(t->fetch);
}

uint64_t WebHttp::get(const std::string& url) {
    const uint64_t id = next_id_++;
    auto t = std::make_unique<Transfer>();
    t->max_bytes = limits_.max_body_bytes;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(limits_.timeout_seconds * 1000);
    attr.onsuccess = on_success;
    attr.onerror = on_error;
    attr.onprogress = on_progress;
    attr.userData = t.get();
    t->fetch = emscripten_fetch(&attr, url.c_str());
    if (!t->fetch && !t->answer) t->answer = HttpAnswer{false, 0, {}, "cannot start a request"};
    transfers_[id] = std::move(t);
    return id;
}

std::optional<HttpAnswer> WebHttp::take(uint64_t id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end() || !it->second->answer) return std::nullopt;
    std::optional<HttpAnswer> out = std::move(it->second->answer);
    transfers_.erase(it);
    return out;
}

void WebHttp::cancel(uint64_t id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    if (it->second->fetch) emscripten_fetch_close(it->second->fetch);
    transfers_.erase(it);
}

}  // namespace platform
#endif
