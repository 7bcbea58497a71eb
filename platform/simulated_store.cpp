#include "platform/simulated_store.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "engine/core/codec.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/service/answer_queue.h"

namespace platform {

namespace {
constexpr size_t kMaxSettingsBytes = 64 * 1024;

using engine::service::PurchaseAnswer;
using engine::service::PurchaseResult;

// The driver's handle on the answer mode.
const bool registered_answer_mode = [] {
    engine::StaticValueInfo info;
    info.name = "purchase_service.answer";
    info.get = [] { return engine::json(SimulatedStore::answer_mode); };
    info.set = [](const engine::json& j, engine::RefResolver&) {
        if (j.is_string() && (j == "succeed" || j == "fail" || j == "cancel"))
            SimulatedStore::answer_mode = j.get<std::string>();
        else
            engine::log_warning("purchase_service.answer: expected succeed, fail or cancel");
    };
    engine::add_static_value(std::move(info));
    return true;
}();

std::optional<std::string> read_capped(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(kMaxSettingsBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

PurchaseResult result_of(const std::string& mode) {
    if (mode == "succeed") return PurchaseResult::Paid;
    if (mode == "cancel") return PurchaseResult::Cancelled;
    return PurchaseResult::Failed;
}
}  // namespace

SimulatedStore::SimulatedStore(const std::filesystem::path& settings) {
    (void)registered_answer_mode;
    if (!settings.empty()) read_settings(settings);
}

void SimulatedStore::read_settings(const std::filesystem::path& path) {
    const std::optional<std::string> text = read_capped(path);
    if (!text) return;
    const std::string file = path.string();
    if (text->size() > kMaxSettingsBytes) {
        engine::log_warning(file + ": the file is larger than 64 KiB; the store answers succeed");
        return;
    }
    engine::json doc;
    try {
        doc = engine::json::parse(*text);
    } catch (const std::exception& e) {
        engine::log_warning(file + ": " + e.what() + "; the store answers succeed");
        return;
    }
    if (!doc.is_object()) {
        engine::log_warning(file + ": expected an object; the store answers succeed");
        return;
    }
    if (doc.contains("answer")) {
        const engine::json& a = doc["answer"];
        if (a.is_string() && (a == "succeed" || a == "fail" || a == "cancel"))
            answer_mode = a.get<std::string>();
        else
            engine::log_warning(file + ", field 'answer': expected succeed, fail or cancel");
    }
    if (doc.contains("delay")) {
        const engine::json& d = doc["delay"];
        if (d.is_number() && d.get<double>() >= 0 && d.get<double>() <= 60)
            delay_ = d.get<float>();
        else
            engine::log_warning(file + ", field 'delay': expected seconds from 0 to 60");
    }
}

void SimulatedStore::buy(const std::string& product) {
    for (const auto& [id, name] : under_way_)
        if (name == product) {
            engine::log_info("purchase of " + product + " already under way");
            return;
        }
    const uint64_t transaction = next_transaction_++;
    under_way_.emplace_back(transaction, product);
    engine::service::answers().post_after(delay_,
                                          [this, alive = lifetime_.token(), transaction, product] {
                                              if (!alive.expired()) finish(transaction, product);
                                          });
}

void SimulatedStore::finish(uint64_t transaction, const std::string& product) {
    under_way_.erase(std::remove_if(under_way_.begin(), under_way_.end(),
                                    [&](const auto& u) { return u.first == transaction; }),
                     under_way_.end());
    const PurchaseAnswer a{product, result_of(answer_mode), transaction};
    switch (a.result) {
        case PurchaseResult::Paid:
            engine::log_info("purchase of " + product + " succeeded");
            done_.push_back(a);
            break;
        case PurchaseResult::Cancelled:
            engine::log_info("purchase of " + product + " cancelled");
            break;
        case PurchaseResult::Failed:
            engine::log_info("purchase of " + product + " failed");
            break;
    }
    answer(a);
}

void SimulatedStore::report_again(uint64_t transaction) {
    for (const PurchaseAnswer& a : done_)
        if (a.transaction == transaction)
            engine::service::answers().post([this, alive = lifetime_.token(), a] {
                if (!alive.expired()) answer(a);
            });
}

}  // namespace platform
