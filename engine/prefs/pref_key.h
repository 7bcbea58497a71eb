#pragma once
// A stored key with its type and the value a read gives while it is missing, spelled once
// where the game lists its keys: PrefKey<int>{"total_coins", 0}.
#include <cstdint>
#include <string_view>

namespace engine {

template <class T>
struct PrefKey {
    const char* name;
    T fallback{};
};

}  // namespace engine
