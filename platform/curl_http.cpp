#ifndef __EMSCRIPTEN__
#include "platform/curl_http.h"

#include <curl/curl.h>

namespace platform {

using engine::service::HttpAnswer;

struct CurlHttp::Transfer {
    CURL* easy = nullptr;
    std::string body;
    size_t max_bytes = 0;
    bool too_large = false;
    std::optional<HttpAnswer> answer;
};

namespace {

size_t on_data(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlHttp::Transfer*>(user);
    const size_t n = size * count;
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

}  // namespace

CurlHttp::CurlHttp(engine::service::HttpLimits limits) : limits_(limits) {
    static CurlGlobal global;
    multi_ = curl_multi_init();
}

CurlHttp::~CurlHttp() {
    for (auto& [id, t] : transfers_) {
        if (t->easy) {
            curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
            curl_easy_cleanup(t->easy);
        }
    }
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

uint64_t CurlHttp::get(const std::string& url) {
    const uint64_t id = next_id_++;
    auto t = std::make_unique<Transfer>();
    t->max_bytes = limits_.max_body_bytes;
    CURL* easy = curl_easy_init();
    if (!easy) {
        t->answer = HttpAnswer{false, 0, {}, "cannot start a request"};
        transfers_[id] = std::move(t);
        return id;
    }
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits_.connect_timeout_seconds * 1000));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.timeout_seconds * 1000));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits_.max_body_bytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_data);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(id));
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    transfers_[id] = std::move(t);
    return id;
}

void CurlHttp::pump() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &priv);
        const auto it = transfers_.find(reinterpret_cast<uint64_t>(priv));
        if (it == transfers_.end()) continue;
        Transfer& t = *it->second;
        HttpAnswer a;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        a.status = static_cast<int>(status);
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
        t.answer = std::move(a);
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
}

std::optional<HttpAnswer> CurlHttp::take(uint64_t id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return std::nullopt;
    if (!it->second->answer) pump();
    if (!it->second->answer) return std::nullopt;
    std::optional<HttpAnswer> out = std::move(it->second->answer);
    transfers_.erase(it);
    return out;
}

void CurlHttp::cancel(uint64_t id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    if (it->second->easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
        curl_easy_cleanup(it->second->easy);
    }
    transfers_.erase(it);
}

}  // namespace platform
#endif
