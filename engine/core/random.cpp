/*
 * Turns the raw 32-bit draws into integers, floats and rotations, so for a given seed the order
 * and number of calls decide what comes out.
 */
#include "engine/core/random.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <utility>

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine {

int Random::range_int(int a, int b) {
    if (a > b) std::swap(a, b);
    // Widened to 64 bits so that the full int range gives a span of 2^32 instead of overflowing; 3
    // to 5 gives 3.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    return static_cast<int>(a + static_cast<int64_t>(next_u32() % span));
}

int Random::range_int_exclusive(int a, int b) {
    if (b <= a) return a;
    return range_int(a, b - 1);
}

float Random::value01() {
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(next_u32() >> 8) / static_cast<float>(1u << 24);
}

glm::quat Random::rotation() {
    const float u1 = value01(), u2 = value01(), u3 = value01();
    const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    const float t2 = glm::two_pi<float>() * u2, t3 = glm::two_pi<float>() * u3;
    return glm::quat(b * std::cos(t3), a * std::sin(t2), a * std::cos(t2), b * std::sin(t3));
}

float Random::range_float(float a, float b) {
    return a + (b - a) * value01();
}

Random& random() {
    return World::current().services().get<Random>();
}

}  // namespace engine
