#include "engine/core/services.h"

#include <algorithm>

namespace engine {

size_t Services::next_slot_id() {
    static size_t next = 0;
    return next++;
}

Services::~Services() {
    // One at a time from the newest: a teardown that reaches for another service (or makes
    // one) still finds a consistent table.
    while (!made_order_.empty()) {
        const size_t id = made_order_.back();
        made_order_.pop_back();
        Owned dying = std::move(slots_[id].owned);
        slots_[id].object = nullptr;
        dying.reset();
    }
}

void Services::place(size_t id, void* object, Owned owned) {
    if (id >= slots_.size()) slots_.resize(id + 1);
    Slot& slot = slots_[id];
    Owned old = std::move(slot.owned);
    made_order_.erase(std::remove(made_order_.begin(), made_order_.end(), id), made_order_.end());
    slot.object = object;
    slot.owned = std::move(owned);
    if (object) made_order_.push_back(id);
    old.reset();  // after the slot holds its new object, for a teardown that looks
}

}  // namespace engine
