// The particle pool and the look of a particle over its life.
#include "engine/fx/particle_pool.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using engine::fx::LifeCurves;
using engine::fx::Particle;
using engine::fx::ParticlePool;

Particle particle(float lifetime, glm::vec3 velocity = glm::vec3(0)) {
    Particle p;
    p.lifetime = lifetime;
    p.velocity = velocity;
    return p;
}

TEST(ParticlePool, FullPoolDropsNewParticlesAndDeadOnesFreeTheirPlace) {
    ParticlePool pool(3);
    EXPECT_FALSE(pool.spawn(particle(0)));  // no life, never drawn
    for (float life : {0.1f, 1.0f, 1.0f}) EXPECT_TRUE(pool.spawn(particle(life)));
    EXPECT_FALSE(pool.spawn(particle(1)));
    EXPECT_EQ(pool.size(), 3u);

    pool.step(0.1f, glm::vec3(0));  // the short-lived one reaches its end exactly
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_TRUE(pool.spawn(particle(1)));
    pool.step(1.0f, glm::vec3(0));
    EXPECT_TRUE(pool.empty());

    // Shrinking keeps the first ones and the cap holds from then on.
    for (int i = 0; i < 3; ++i) pool.spawn(particle(1));
    pool.set_capacity(1);
    EXPECT_EQ(pool.size(), 1u);
    EXPECT_FALSE(pool.spawn(particle(1)));
}

TEST(ParticlePool, GravityAndDragChangeTheVelocityBeforeTheMove) {
    ParticlePool pool(1);
    pool.spawn(particle(10, {2, 0, 0}));
    pool.step(0.5f, {0, -10, 0});
    const Particle& p = pool.particles()[0];
    EXPECT_FLOAT_EQ(p.velocity.y, -5);
    EXPECT_FLOAT_EQ(p.position.x, 1);
    EXPECT_FLOAT_EQ(p.position.y, -2.5f);
    EXPECT_FLOAT_EQ(p.age, 0.5f);

    // Drag 1 over half a second halves the speed.
    ParticlePool slowed(1);
    slowed.spawn(particle(10, {4, 0, 0}));
    slowed.step(0.5f, glm::vec3(0), 1);
    EXPECT_FLOAT_EQ(slowed.particles()[0].velocity.x, 2);
}

TEST(ParticlePool, SizeAndColourFollowTheLifeCurves) {
    LifeCurves c;
    c.start_size = 0.2f;
    c.end_size = 1.0f;
    c.start_color = {1, 0, 0, 1};
    c.end_color = {0, 0, 1, 0};
    c.fade_in = 0.25f;
    struct Case {
        float t, size;
        glm::vec4 color;
    };
    for (const Case& k :
         {Case{0, 0.2f, {1, 0, 0, 0}},  // fading in from nothing
          Case{0.125f, 0.3f, {0.875f, 0, 0.125f, 0.4375f}},
          Case{0.5f, 0.6f, {0.5f, 0, 0.5f, 0.5f}},                      // past the fade-in
          Case{1, 1.0f, {0, 0, 1, 0}}, Case{2, 1.0f, {0, 0, 1, 0}}}) {  // clamped past the end
        SCOPED_TRACE(k.t);
        EXPECT_NEAR(c.size_at(k.t), k.size, 1e-6);
        const glm::vec4 got = c.color_at(k.t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], k.color[i], 1e-6);
    }
}

}  // namespace
}  // namespace test
