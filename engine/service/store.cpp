/*
 * Supplies the World's store, falling back to one that fails each purchase through the answer
 * queue.
 */
#include "engine/service/store.h"

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine::service {

void NullStore::buy(const std::string& product) {
    if (!logged_) {
        log_info("no store in this build: purchases fail");
        logged_ = true;
    }
    ++pending_;
    // The queued answer may outlive this store, so the token is checked before `this` is touched.
    // The count drops first, so a listener reading pending() no longer sees this request.
    answers().post([this, alive = lifetime_.token(),
                    a = PurchaseAnswer{product, PurchaseResult::Failed, next_transaction_++}] {
        if (alive.expired()) return;
        --pending_;
        answer(a);
    });
}

Store& store() {
    Services& services = World::current().services();
    if (Store* provided = services.find<Store>()) return *provided;
    return services.provide<Store>(std::make_unique<NullStore>());
}

}  // namespace engine::service
