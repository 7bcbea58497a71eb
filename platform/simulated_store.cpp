/*
 * Answers purchase requests after a real-time delay with the result the process-wide answer mode
 * selects. buy() records the product as under way and posts a delayed call to finish(), which
 * clears that record, keeps paid answers and passes the result on. report_again() replays a kept
 * answer under its original transaction number. Both delayed paths check a lifetime token first,
 * so nothing reaches a store that has gone.
 */
#include "platform/simulated_store.h"

#include <algorithm>

#include "engine/core/codec.h"
#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/service/answer_queue.h"

namespace platform {

namespace {
using engine::service::PurchaseAnswer;
using engine::service::PurchaseResult;

// The driver's handle on the answer mode.
const bool registered_answer_mode = [] {
    engine::StaticValueInfo info;
    info.name = "purchase_service.answer";
    info.get = [] { return engine::json(SimulatedStore::answer_mode); };
    info.set = [](const engine::json& j, engine::RefResolver&) {
        // Other values are refused with a warning and leave the current mode in place.
        if (j.is_string() && (j == "succeed" || j == "fail" || j == "cancel"))
            SimulatedStore::answer_mode = j.get<std::string>();
        else
            engine::log_warning("purchase_service.answer: expected succeed, fail or cancel");
    };
    engine::add_static_value(std::move(info));
    return true;
}();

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

// Faults are not fatal, and the two fields are judged separately: {"answer": "fail", "delay": 90}
// takes the answer and keeps the delay of 0.8 s. The answer is static, so a file read by one store
// sets it for all of them.
void SimulatedStore::read_settings(const std::filesystem::path& path) {
    const engine::FileText text = engine::read_file(path, engine::file_cap::settings);
    if (text.missing()) return;
    const std::string file = text.shown_name();
    if (!text.ok()) {
        engine::log_warning(text.message() + "; the store answers succeed");
        return;
    }
    engine::json doc;
    try {
        doc = engine::json::parse(text.text);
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
    // Matched by product name, so different products can be under way together. A repeated request
    // gets no answer of its own, just a log line.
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
    // Removed before the answer goes out, so that a listener may buy the same product again from
    // inside its callback.
    under_way_.erase(std::remove_if(under_way_.begin(), under_way_.end(),
                                    [&](const auto& u) { return u.first == transaction; }),
                     under_way_.end());
    // The mode is read now, not in buy(), so a change made during the delay decides this purchase.
    const PurchaseAnswer a{product, result_of(answer_mode), transaction};
    switch (a.result) {
        case PurchaseResult::Paid:
            engine::log_info("purchase of " + product + " succeeded");
            // Only paid transactions are kept, which makes them the only ones report_again() can
            // find.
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

// An unknown, failed or cancelled transaction posts nothing. The answer is captured by value,
// because `done_` may grow and move its elements before the queue runs.
void SimulatedStore::report_again(uint64_t transaction) {
    for (const PurchaseAnswer& a : done_)
        if (a.transaction == transaction)
            engine::service::answers().post([this, alive = lifetime_.token(), a] {
                if (!alive.expired()) answer(a);
            });
}

}  // namespace platform
