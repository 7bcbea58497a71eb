#pragma once
// The services of one World, as a table of typed slots: the World owns it, so each World
// (the game's, or a test's) starts from fresh ones and takes them along when it goes. The
// table knows no system: each system keeps its short form in its own files
// (engine::input(), engine::prefs(), ...), which answer for the current World through
// get<T>() or find<T>(). A slot is made on first use, from T(World&) when T has such a
// constructor and from T() otherwise; app/ and tests put their own objects in with provide().
// Slots go in the reverse order of their making, so a service made on top of another (or
// while another was being made) goes before it.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class World;

class Services {
  public:
    explicit Services(World& world) : world_(world) {}
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The slot's object, made on first use.
    template <class T>
    T& get() {
        if (T* found = find<T>()) return *found;
        if constexpr (std::is_constructible_v<T, World&>)
            return provide<T>(std::make_unique<T>(world_));
        else
            return provide<T>(std::make_unique<T>());
    }
    // The slot's object, or null when none was made or provided.
    template <class T>
    T* find() const {
        const size_t id = slot_id<T>();
        return id < slots_.size() ? static_cast<T*>(slots_[id].object) : nullptr;
    }
    // Puts an object in the slot (owned), replacing and destroying what was there.
    template <class T>
    T& provide(std::unique_ptr<T> object) {
        T* raw = object.get();
        place(slot_id<T>(), raw,
              Owned(object.release(), [](void* p) { delete static_cast<T*>(p); }));
        return *raw;
    }
    // Lends an object to the slot; it must outlive its use here. nullptr empties the slot.
    template <class T>
    void lend(T* object) {
        place(slot_id<T>(), object, Owned(nullptr, [](void*) {}));
    }
    // Empties the slot, destroying an owned object.
    template <class T>
    void discard() {
        place(slot_id<T>(), nullptr, Owned(nullptr, [](void*) {}));
    }

  private:
    using Owned = std::unique_ptr<void, void (*)(void*)>;
    struct Slot {
        void* object = nullptr;
        Owned owned{nullptr, [](void*) {}};
    };
    static size_t next_slot_id();
    template <class T>
    static size_t slot_id() {
        static const size_t id = next_slot_id();
        return id;
    }
    void place(size_t id, void* object, Owned owned);

    World& world_;
    std::vector<Slot> slots_;
    std::vector<size_t> made_order_;  // ids of filled slots, oldest first
};

}  // namespace engine
