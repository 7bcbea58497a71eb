/*
 * Evaluates how particles look over their life and advances a packed list of live ones, which
 * spawn fills up to the capacity and step ages, thins out and moves.
 */
#include "engine/fx/particle_pool.h"

#include <algorithm>
#include <glm/common.hpp>

namespace engine::fx {

float LifeCurves::size_at(float t) const {
    return glm::mix(start_size, end_size, std::clamp(t, 0.0f, 1.0f));
}

glm::vec4 LifeCurves::color_at(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    glm::vec4 c = glm::mix(start_color, end_color, t);
    // The test on fade_in also keeps the division from meeting zero. With fade_in 0.2, t = 0.1
    // halves the alpha.
    if (fade_in > 0 && t < fade_in) c.w *= t / fade_in;
    return c;
}

void ParticlePool::set_capacity(std::size_t capacity) {
    capacity_ = capacity;
    if (live_.size() > capacity_) live_.resize(capacity_);
    live_.reserve(capacity_);
}

bool ParticlePool::spawn(const Particle& p) {
    if (live_.size() >= capacity_ || !(p.lifetime > 0)) return false;
    live_.push_back(p);
    return true;
}

void ParticlePool::step(float dt, const glm::vec3& gravity, float drag) {
    // Clamped so that strong drag stops a particle instead of reversing it: drag 30 at dt 0.05
    // gives 0, not -0.5.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (std::size_t i = 0; i < live_.size();) {
        Particle& p = live_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index stays put afterwards, because the particle moved in from the back has not
            // been stepped yet.
            p = live_.back();
            live_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
}

}  // namespace engine::fx
