#pragma once
// A fixed-capacity pool of point particles in world space. Spawning into a full pool drops
// the new particle, so a burst can never grow memory; dead particles are swapped out, so
// the live ones stay packed for the draw batch.
#include <cstddef>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine::fx {

struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    // Spread of each particle's look around the curves' values (0..1), fixed at spawn.
    float size_factor = 1;
};

// How a particle's look changes over its life, t = age / lifetime from 0 to 1: size and
// colour go linearly from start to end; `fade_in` is the share of the life over which
// alpha rises from 0 (a puff that swells in rather than popping up).
struct LifeCurves {
    float start_size = 0.1f, end_size = 0.1f;
    glm::vec4 start_color{1}, end_color{1, 1, 1, 0};
    float fade_in = 0;

    float size_at(float t) const;
    glm::vec4 color_at(float t) const;
};

class ParticlePool {
  public:
    explicit ParticlePool(std::size_t capacity = 256) { set_capacity(capacity); }

    // Keeps the first `capacity` live particles.
    void set_capacity(std::size_t capacity);
    std::size_t capacity() const { return capacity_; }
    std::size_t size() const { return live_.size(); }
    bool empty() const { return live_.empty(); }
    const std::vector<Particle>& particles() const { return live_; }

    // False when the pool is full (the particle is dropped) or the lifetime is not positive.
    bool spawn(const Particle& p);
    // Ages every particle by dt, removes the ones past their life, then moves the rest:
    // velocity gains gravity * dt and loses the share `drag` per second.
    void step(float dt, const glm::vec3& gravity, float drag = 0);
    void clear() { live_.clear(); }

  private:
    std::vector<Particle> live_;
    std::size_t capacity_ = 0;
};

}  // namespace engine::fx
