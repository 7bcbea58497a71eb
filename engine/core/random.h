#pragma once
// The one seedable random source of the game. Draws are built on the raw 32-bit output
// of mt19937 (whose sequence the standard fixes) rather than on std distributions, whose
// results differ between standard libraries.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(uint32_t seed = 1) : gen_(seed) {}
    void seed(uint32_t seed) { gen_.seed(seed); }
    uint32_t next_u32() { return static_cast<uint32_t>(gen_()); }
    // Whole number from a to b, both ends included (a > b is swapped).
    int range_int(int a, int b);
    // Exclusive upper end, to pick an index below a count: a to b-1 (returns a when b <= a).
    int range_int_exclusive(int a, int b);
    // Uniform real in [a, b].
    float range_float(float a, float b);
    float value01();
    // A rotation drawn uniformly over all orientations (Shoemake's method).
    glm::quat rotation();

  private:
    std::mt19937 gen_;
};

// The random source of the current World.
Random& random();

// The effects stream is seeded with the game's seed xor this, so the two never run in step.
constexpr uint32_t kEffectsSeedOffset = 0x9e3779b9u;

}  // namespace engine
