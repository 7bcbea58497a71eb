#pragma once
// ParticleEmitter: a component that throws billboard particles from its node. A burst goes
// out when the emitter starts (its first frame), then `rate` particles a second for
// `duration` seconds (0: for as long as it is live). Particles live in world space, so
// moving the node later does not drag them along, unless `localSpace` is set: then they
// move with the node (a flash on a muzzle that turns with the view). Time is game time, so pause
// freezes effects and slow motion slows them. Random draws come from the effects stream
// (effects_random.h).
//
//   burst, rate, duration      how many, and for how long
//   lifetime, lifetimeJitter   seconds each particle lives, +- that share
//   speed, speedJitter         start speed in units per second, +- that share
//   direction, spread          the node's local axis to throw along, and the half-angle
//                              (degrees) of the cone around it; 180 throws every way
//   radius                     start within this distance of the node
//   gravity, drag              share of 9.81 downwards; share of speed lost per second
//   startSize, endSize, sizeJitter, startColor, endColor, fadeIn   the look over life
//   stretch                    seconds of travel a sprite is drawn long (streaks, tracers)
//   blend                      "alpha" or "additive"
//   maxParticles               pool size; a burst beyond it is cut
//   localSpace                 particles keep to the node's frame instead of the world's
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/node.h"
#include "engine/fx/particle_pool.h"

// The frame builder hands the renderer's sprite list in; the game never sees its type.
namespace engine::render {
struct ParticleSprite;
}

namespace engine {

enum class ParticleBlend { Alpha, Additive };

template <>
struct FieldCodec<ParticleBlend> {
    static json to_json(ParticleBlend v) {
        return v == ParticleBlend::Additive ? "additive" : "alpha";
    }
    static void from_json(const json& j, ParticleBlend& out, RefResolver& r);
};

class ParticleEmitter : public NodeScript {
    ENGINE_SCRIPT(ParticleEmitter)
  public:
    static constexpr float kGravity = 9.81f;

    int burst = 20;
    float rate = 0;
    float duration = 0;
    float lifetime = 1;
    float lifetimeJitter = 0;
    float speed = 1;
    float speedJitter = 0;
    glm::vec3 direction{0, 1, 0};
    float spread = 180;
    float radius = 0;
    float gravity = 0;
    float drag = 0;
    float startSize = 0.1f;
    float endSize = 0.1f;
    float sizeJitter = 0;
    glm::vec4 startColor{1};
    glm::vec4 endColor{1, 1, 1, 0};
    float fadeIn = 0;
    float stretch = 0;
    ParticleBlend blend = ParticleBlend::Alpha;
    int maxParticles = 256;
    bool localSpace = false;

    // Throws `count` particles now (a script's extra burst).
    void emit(int count);
    // Live particles, and whether anything is left to show or to emit.
    const fx::ParticlePool& pool() const { return pool_; }
    bool finished() const;
    // Adds the live particles as camera-facing sprites.
    void append_sprites(std::vector<render::ParticleSprite>& out) const;

  protected:
    void on_start() override;
    void on_update() override;
    void on_disable() override;

  private:
    fx::LifeCurves curves() const;
    fx::ParticlePool pool_;
    float emitted_for_ = 0;  // seconds of rate emission so far
    float carry_ = 0;        // fraction of a particle owed by the rate
};

}  // namespace engine
