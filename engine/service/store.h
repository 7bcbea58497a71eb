#pragma once
// The in-app store that sells the game's products (shape: answer_queue.h). The game asks
// for a product by its id; the store takes the payment in its own time and answers the one
// listener with the id, the result and a transaction number. A store may report one
// transaction more than once (after a restart, say): the listener applies each once.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/service/answer_queue.h"

namespace engine::service {

enum class PurchaseResult { Paid, Failed, Cancelled };

struct PurchaseAnswer {
    std::string product;
    PurchaseResult result = PurchaseResult::Failed;
    uint64_t transaction = 0;
};

class Store {
  public:
    using Listener = std::function<void(const PurchaseAnswer&)>;

    virtual ~Store() = default;
    // Starts buying `product`; the answer comes through the answer queue.
    virtual void buy(const std::string& product) = 0;
    // Requests still waiting for their answer.
    virtual size_t pending() const = 0;

    // Who hears the answers; an empty listener: nobody.
    void listen(Listener listener) { listener_ = std::move(listener); }

  protected:
    void answer(const PurchaseAnswer& a) const {
        if (listener_) listener_(a);
    }

  private:
    Listener listener_;
};

// No store in this build: says so once, and answers every request with a failure.
class NullStore final : public Store {
  public:
    void buy(const std::string& product) override;
    size_t pending() const override { return pending_; }

  private:
    bool logged_ = false;
    size_t pending_ = 0;
    uint64_t next_transaction_ = 1;
    Lifetime lifetime_;
};

// The current World's store: the one provided, else a NullStore made on first use.
Store& store();

}  // namespace engine::service
