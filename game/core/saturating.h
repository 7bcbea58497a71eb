#pragma once
// Counters that stop at the ends of the int range instead of wrapping: a score, a coin
// total or an item count near a limit must stay the right sign, whatever a driver or a
// damaged save hands in.
#include <climits>
#include <cmath>
#include <cstdint>

namespace game {

constexpr int saturate_to_int(int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

constexpr int saturating_add(int a, int b) {
    return saturate_to_int(static_cast<int64_t>(a) + b);
}

constexpr int saturating_sub(int a, int b) {
    return saturate_to_int(static_cast<int64_t>(a) - b);
}

constexpr int saturating_mul(int a, int b) {
    return saturate_to_int(static_cast<int64_t>(a) * b);
}

// Truncates toward zero like a cast, but a value past the range gives its end and NaN gives 0
// (a plain cast of either is undefined).
inline int saturating_int(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace game
