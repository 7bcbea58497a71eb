// The same seed and the same inputs give the same run, frame for frame.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/ui/ui_system.h"

namespace {

uint64_t fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

uint64_t hash_tree(engine::SceneNode* n, uint64_t h) {
    const glm::vec3 p = n->transform().position();
    const glm::quat q = n->transform().rotation();
    h = fnv(h, n->name().data(), n->name().size());
    h = fnv(h, &p, sizeof p);
    h = fnv(h, &q, sizeof q);
    for (auto* c : n->children()) h = hash_tree(c, h);
    return h;
}

// Loads a scene, plays a fixed script of touches for `frames` frames, hashes every pose.
uint64_t run(const char* scene, uint32_t seed, int frames) {
    engine::set_log_echo(false);
    engine::World world;
    engine::random().seed(seed);
    auto systems = engine::internals(world);
    systems.add_system(&engine::input());
    systems.add_system(&engine::ui_system());
    systems.add_system(&engine::physics_system(world));
    EXPECT_TRUE(world.scenes().load_build_list());
    EXPECT_TRUE(world.scenes().load_now(scene));
    uint64_t h = 1469598103934665603ull;
    for (int f = 0; f < frames; ++f) {
        if (f % 90 == 10) engine::input().push_touch(0, engine::TouchPhase::Began, {1130, 70});
        if (f % 90 == 12) engine::input().push_touch(0, engine::TouchPhase::Ended, {1130, 70});
        world.step_frame(1.0 / 60);
        const uint32_t r = engine::random().next_u32();
        h = fnv(h, &r, sizeof r);
    }
    for (auto* root : world.roots()) h = hash_tree(root, h);
    return h;
}

TEST(Determinism, SameSeedAndInputsGiveTheSameRun) {
    const uint64_t a = run("demo", 7, 400);
    const uint64_t b = run("demo", 7, 400);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, run("demo", 8, 400));  // the seed reaches the run
}

}  // namespace
