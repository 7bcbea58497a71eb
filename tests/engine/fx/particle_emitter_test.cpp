// The particle emitter as a template component: its burst, its rate, its own random stream.
#include "engine/fx/particle_emitter.h"

#include <gmock/gmock.h>

#include "engine/core/random.h"
#include "engine/core/scene_file.h"
#include "engine/core/transform.h"
#include "engine/fx/effects_random.h"
#include "engine/render/render_types.h"
#include "tests/engine/core/world_fixture.h"

namespace test {
namespace {

using ::testing::HasSubstr;

// Builds single-node effect files around the fields a test passes in, so that emitters are made by
// the same parse and instantiate path as real scene files.
class EmitterTest : public WorldTest {
  protected:
    // Takes the emitter's fields as JSON text and returns the new node, or null when parsing or
    // instantiating fails. Both failures write to the same LoadError, and its message is copied
    // out only if the caller passed a string for it.
    engine::SceneNode* load(const std::string& fields, std::string* error = nullptr) {
        const std::string text =
            R"({"format": 1, "nodes": [{"id": "fx", "name": "Effect", "position": [1, 2, 3],
                "components": [{"type": "ParticleEmitter", "fields": )" +
            fields + "}]}]}";
        engine::LoadError err;
        auto parsed = engine::parse_scene_text(text, "effect.json", err);
        if (parsed) {
            auto roots = engine::instantiate_scene(world, *parsed, nullptr, err);
            if (roots) return roots->front();
        }
        if (error) *error = err.message;
        return nullptr;
    }
    static engine::ParticleEmitter* emitter(engine::SceneNode* n) {
        return n->get_script<engine::ParticleEmitter>();
    }
};

TEST_F(EmitterTest, BurstFromTheTemplateFieldsCappedByThePoolAndGoneAfterItsLife) {
    auto* n = load(R"({"burst": 12, "maxParticles": 8, "lifetime": 0.5, "speed": 2,
                      "spread": 0, "direction": [1, 0, 0], "startSize": 0.3, "endSize": 0.1,
                      "startColor": [1, 0.5, 0, 1], "endColor": [1, 0.5, 0, 0],
                      "blend": "additive"})");
    ASSERT_TRUE(n);
    engine::ParticleEmitter* e = emitter(n);
    EXPECT_EQ(e->blend, engine::ParticleBlend::Additive);
    EXPECT_TRUE(e->pool().empty());  // the burst leaves on the first frame
    frames(1);
    // The burst asks for 12 but the pool holds 8, so the other four are not emitted.
    ASSERT_EQ(e->pool().size(), 8u);
    // Spread 0: every particle leaves along the node's axis at the given speed.
    for (const auto& p : e->pool().particles()) {
        // Speed 2 along the direction (1, 0, 0) leaves y untouched, so the particles stay at the
        // node's height of 2.
        EXPECT_NEAR(p.velocity.x, 2, 1e-5);
        EXPECT_NEAR(p.position.y, 2, 1e-5);
    }
    std::vector<engine::render::ParticleSprite> sprites;
    e->append_sprites(sprites);
    ASSERT_EQ(sprites.size(), 8u);
    EXPECT_TRUE(sprites[0].additive);
    EXPECT_LT(sprites[0].size, 0.3f);  // a frame into its life it has begun to shrink

    frames(30);  // half a second
    EXPECT_TRUE(e->pool().empty());
    // Finished needs both: nothing left to emit and no particle still alive.
    EXPECT_TRUE(e->finished());
}

TEST_F(EmitterTest, RateEmitsOverItsDurationAndPauseFreezesIt) {
    // A lifetime of 10 s outlasts the test, so no particle dies and the pool size equals the
    // number emitted.
    auto* n = load(R"({"burst": 0, "rate": 30, "duration": 1, "lifetime": 10})");
    ASSERT_TRUE(n);
    engine::ParticleEmitter* e = emitter(n);
    frames(30);
    // Half a second at 30 per second gives 15; the tolerance of one allows for rounding at the
    // frame edge.
    EXPECT_NEAR(static_cast<double>(e->pool().size()), 15, 1);
    world.time().set_time_scale(0);
    frames(30);
    EXPECT_NEAR(static_cast<double>(e->pool().size()), 15, 1);
    world.time().set_time_scale(1);
    frames(60);
    // Ninety frames have played, 1.5 s, but emission stops after the duration of 1 s, at 30
    // particles and not 45.
    EXPECT_EQ(e->pool().size(), 30u);  // a second's worth, then no more
    EXPECT_FALSE(e->finished());       // still showing
}

TEST_F(EmitterTest, LocalSpaceParticlesMoveWithTheirNode) {
    // Speed 0 keeps the particle where it was born, so any change in its position comes from the
    // node. The node moves from x 1 to x 10 after the burst: a world-space particle stays at 1, a
    // local one is drawn at 10.
    for (bool local : {false, true}) {
        SCOPED_TRACE(local);
        auto* n = load(std::string(R"({"burst": 1, "speed": 0, "lifetime": 5, "localSpace": )") +
                       (local ? "true" : "false") + "}");
        ASSERT_TRUE(n);
        // The burst leaves during this frame, so it must run before the node is moved.
        frames(1);
        n->transform().set_position({10, 2, 3});
        std::vector<engine::render::ParticleSprite> sprites;
        emitter(n)->append_sprites(sprites);
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_NEAR(sprites[0].position.x, local ? 10 : 1, 1e-5);
        // The world is shared by both rounds, so the first effect is removed before the second is
        // loaded.
        world.destroy(n);
        frames(1);
    }
}

TEST_F(EmitterTest, EffectsDrawFromTheirOwnStreamSoTheGameSequenceStaysTheSame) {
    auto game_draws = [] {
        std::vector<uint32_t> v;
        for (int i = 0; i < 4; ++i) v.push_back(engine::random().next_u32());
        return v;
    };
    auto first_particle = [&] {
        // Jitter makes the speed depend on random draws, so the velocity shows which part of the
        // stream was used.
        auto* n = load(R"({"burst": 40, "speed": 3, "speedJitter": 0.5, "lifetime": 1})");
        frames(1);
        // Copied by value, because the pool goes away with the node destroyed on the next line.
        const glm::vec3 v = emitter(n)->pool().particles()[0].velocity;
        world.destroy(n);
        frames(1);
        return v;
    };
    engine::random().seed(7);
    engine::fx::seed_effects(7);
    // The reference: the game's draws after seed 7 with no effect running.
    const std::vector<uint32_t> quiet = game_draws();
    engine::random().seed(7);
    engine::fx::seed_effects(7);
    const glm::vec3 a = first_particle();
    // An effect with 40 particles ran between the seeding and these draws. Had it used the game's
    // stream, the four numbers would have moved on.
    EXPECT_EQ(game_draws(), quiet);
    // The same seed throws the same particles.
    engine::fx::seed_effects(7);
    // Only the effects stream was seeded again, so equal velocities show that the particles depend
    // on that seed alone.
    EXPECT_EQ(first_particle(), a);
}

TEST_F(EmitterTest, AnUnknownBlendIsALoadErrorNamingTheField) {
    std::string error;
    EXPECT_FALSE(load(R"({"blend": "glow"})", &error));
    // The message must name the file, the field and the refused value, which is what someone
    // editing the effect needs to find the mistake.
    EXPECT_THAT(error, HasSubstr("effect.json"));
    EXPECT_THAT(error, HasSubstr("blend"));
    EXPECT_THAT(error, HasSubstr("glow"));
}

}  // namespace
}  // namespace test
