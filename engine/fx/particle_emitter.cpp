/*
 * Simulates a particle effect as a node script and turns its live particles into sprites. The
 * first frame fires the burst, then each update moves the pool and adds what the rate has earned.
 * Both go through emit, which draws from the effects random stream and fills the pool. With
 * localSpace set, the pool holds positions and velocities relative to the node, and append_sprites
 * applies the node's current position and rotation; otherwise they are world values from birth.
 */
#include "engine/fx/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/fx/effects_random.h"
#include "engine/render/render_types.h"

namespace engine {
namespace {

// A unit vector within `half_angle` degrees of `axis`, uniform over the cone's cap.
glm::vec3 in_cone(Random& rnd, const glm::vec3& axis, float half_angle_deg) {
    const float cos_max = std::cos(glm::radians(std::clamp(half_angle_deg, 0.0f, 180.0f)));
    // Equal steps of z cover equal areas of a sphere, so a uniform z gives uniform directions. A
    // half angle of 60 degrees gives cos_max 0.5 and z from 0.5 to 1; 180 degrees covers the whole
    // sphere.
    const float z = 1 - rnd.value01() * (1 - cos_max);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    const float phi = glm::two_pi<float>() * rnd.value01();
    const glm::vec3 w = glm::length(axis) > 0 ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    // A helper nearly parallel to w would make the cross product vanish and its normalization
    // fail, so a steep axis uses X instead.
    const glm::vec3 helper = std::fabs(w.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, w));
    const glm::vec3 v = glm::cross(w, u);
    return u * (r * std::cos(phi)) + v * (r * std::sin(phi)) + w * z;
}

// Scales by a random factor around 1: value 4 with share 0.25 gives 3 to 5. A share of zero or
// less draws no random number.
float jittered(Random& rnd, float value, float share) {
    return share > 0 ? value * (1 + rnd.range_float(-share, share)) : value;
}

}  // namespace

void FieldCodec<ParticleBlend>::from_json(const json& j, ParticleBlend& out, RefResolver& r) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "alpha")
            out = ParticleBlend::Alpha;
        else if (s == "additive")
            out = ParticleBlend::Additive;
        else
            throw FieldError("unknown blend '" + s + "' (alpha or additive)");
        return;
    }
    int v = 0;
    FieldCodec<int>::from_json(j, v, r);
    // Checked before the cast, since the number becomes the enum value directly.
    if (v < 0 || v > 1) throw FieldError("blend number must be 0 or 1");
    out = static_cast<ParticleBlend>(v);
}

fx::LifeCurves ParticleEmitter::curves() const {
    fx::LifeCurves c;
    c.start_size = startSize;
    c.end_size = endSize;
    c.start_color = startColor;
    c.end_color = endColor;
    c.fade_in = fadeIn;
    return c;
}

void ParticleEmitter::emit(int count) {
    pool_.set_capacity(static_cast<std::size_t>(std::max(0, maxParticles)));
    Random& rnd = fx::effects_random();
    const Transform& t = transform();
    const glm::vec3 origin = localSpace ? glm::vec3(0) : t.position();
    const glm::vec3 axis = localSpace ? direction : t.rotation() * direction;
    for (int i = 0; i < count; ++i) {
        fx::Particle p;
        const glm::vec3 dir = in_cone(rnd, axis, spread);
        // The distance is uniform along the radius, not over the volume, so particles crowd
        // towards the centre.
        p.position = origin + (radius > 0 ? in_cone(rnd, axis, 180) * (radius * rnd.value01())
                                          : glm::vec3(0));
        p.velocity = dir * jittered(rnd, speed, speedJitter);
        p.lifetime = jittered(rnd, lifetime, lifetimeJitter);
        p.size_factor = jittered(rnd, 1, sizeJitter);
        // A refused spawn drops the rest of the batch; on_update has already taken it out of
        // carry_.
        if (!pool_.spawn(p)) break;
    }
}

// With a positive rate, a duration of zero or less means endless emission, so such an emitter
// never finishes.
bool ParticleEmitter::finished() const {
    const bool emitting = rate > 0 && (duration <= 0 || emitted_for_ < duration);
    return pool_.empty() && !emitting;
}

void ParticleEmitter::on_start() {
    emit(burst);
}

void ParticleEmitter::on_update() {
    const float dt = static_cast<float>(game_time().delta_time());
    if (dt <= 0) return;
    const glm::vec3 down(0, -kGravity * gravity, 0);
    // Local particles get gravity turned into the node's frame; append_sprites turns it back, so
    // they still fall down in the world. Stepping before emitting leaves this frame's new
    // particles at their birth state.
    pool_.step(dt, localSpace ? glm::inverse(transform().rotation()) * down : down, drag);
    if (rate > 0 && (duration <= 0 || emitted_for_ < duration)) {
        // Counts only the part of the frame inside the duration: with 0.25 s left and a dt of 0.5,
        // span is 0.25.
        const float span = duration > 0 ? std::min(dt, duration - emitted_for_) : dt;
        emitted_for_ += span;
        carry_ += rate * span;
        // The fraction waits for later frames, so low rates still emit: 0.75 earned per frame
        // emits 0, then 1 with 0.5 carried.
        const int whole = static_cast<int>(carry_);
        carry_ -= static_cast<float>(whole);
        emit(whole);
    }
}

// emitted_for_ and carry_ stay, so a re-enabled emitter continues its duration where it stopped.
void ParticleEmitter::on_disable() {
    // A hidden effect does not pop back half-played.
    pool_.clear();
}

void ParticleEmitter::append_sprites(std::vector<render::ParticleSprite>& out) const {
    const fx::LifeCurves c = curves();
    const bool additive = blend == ParticleBlend::Additive;
    // World-space particles get a zero origin and the identity rotation, so one formula serves
    // both modes.
    const glm::vec3 origin = localSpace ? transform().position() : glm::vec3(0);
    const glm::quat turn = localSpace ? transform().rotation() : glm::quat(1, 0, 0, 0);
    for (const fx::Particle& p : pool_.particles()) {
        const float t = p.age / p.lifetime;
        render::ParticleSprite s;
        s.position = origin + turn * p.position;
        s.stretch = turn * p.velocity * stretch;
        s.size = c.size_at(t) * p.size_factor;
        s.color = c.color_at(t);
        s.additive = additive;
        out.push_back(s);
    }
}

ENGINE_REGISTER(ParticleEmitter, NodeScript) {
    r.field("burst", &ParticleEmitter::burst);
    r.field("rate", &ParticleEmitter::rate);
    r.field("duration", &ParticleEmitter::duration);
    r.field("lifetime", &ParticleEmitter::lifetime);
    r.field("lifetimeJitter", &ParticleEmitter::lifetimeJitter);
    r.field("speed", &ParticleEmitter::speed);
    r.field("speedJitter", &ParticleEmitter::speedJitter);
    r.field("direction", &ParticleEmitter::direction);
    r.field("spread", &ParticleEmitter::spread);
    r.field("radius", &ParticleEmitter::radius);
    r.field("gravity", &ParticleEmitter::gravity);
    r.field("drag", &ParticleEmitter::drag);
    r.field("startSize", &ParticleEmitter::startSize);
    r.field("endSize", &ParticleEmitter::endSize);
    r.field("sizeJitter", &ParticleEmitter::sizeJitter);
    r.field("startColor", &ParticleEmitter::startColor);
    r.field("endColor", &ParticleEmitter::endColor);
    r.field("fadeIn", &ParticleEmitter::fadeIn);
    r.field("stretch", &ParticleEmitter::stretch);
    r.field("blend", &ParticleEmitter::blend);
    r.field("maxParticles", &ParticleEmitter::maxParticles);
    r.field("localSpace", &ParticleEmitter::localSpace);
    r.method<&ParticleEmitter::emit>("emit");
}

}  // namespace engine
