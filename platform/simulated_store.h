#pragma once
// A store that behaves like a phone's in-app store without one: every request is answered
// after a delay of real time (a paused level does not stop a store), with the answer the
// settings choose. One payment of a product runs at a time; a second request for it while
// the first is under way is turned away, as a store's payment sheet would be.
//
// Settings: purchase_settings.json beside the saved game, when there is one, e.g.
// {"answer": "fail", "delay": 2} (answers: succeed, fail, cancel; delay: 0 to 60 s). The
// driver changes the answer while the game runs through the static
// "purchase_service.answer".
#include <filesystem>
#include <string>
#include <vector>

#include "engine/service/store.h"

namespace platform {

class SimulatedStore final : public engine::service::Store {
  public:
    // "succeed", "fail" or "cancel", for every store of the process.
    static inline std::string answer_mode = "succeed";

    // `settings` may name a missing file (the defaults hold) or be empty.
    explicit SimulatedStore(const std::filesystem::path& settings = {});

    void buy(const std::string& product) override;
    size_t pending() const override { return under_way_.size(); }

    float delay() const { return delay_; }
    // Reports a transaction again, as a store does for one the game may not have finished:
    // answered through the queue like the first time.
    void report_again(uint64_t transaction);

  private:
    void read_settings(const std::filesystem::path& path);
    void finish(uint64_t transaction, const std::string& product);

    float delay_ = 0.8f;
    std::vector<std::pair<uint64_t, std::string>> under_way_;
    std::vector<engine::service::PurchaseAnswer> done_;
    uint64_t next_transaction_ = 1;
    engine::service::Lifetime lifetime_;
};

}  // namespace platform
