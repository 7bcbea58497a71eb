// Physics through scene nodes: ray casts through the query facade against collider nodes,
// and physics steps of rigid-body nodes with their transform sync.
#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <random>
#include <vector>

#include "bench/engine/physics/bench_rays.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"
#include "engine/physics/components.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"

namespace {
using bench::make_rays;
using bench::Ray;

// A world with its physics system; both go when the benchmark ends.
struct PhysicsScene {
    engine::World world;
    engine::PhysicsSystem& physics = engine::physics_system(world);
    PhysicsScene() {
        engine::set_log_echo(false);
        engine::internals(world).add_system(&physics);
    }
};

// 1,000 box nodes of 0.5 to 4 m over a 300 m square, a tenth of them on layer 8, each under
// a parent node as level scenery is.
void fill_field(engine::World& world) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-150.0f, 150.0f);
    std::uniform_real_distribution<float> size(0.5f, 4.0f);
    engine::SceneNode* level = world.create_node("level");
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 s(size(rng), size(rng), size(rng));
        const glm::vec3 p(across(rng), s.y * 0.5f, across(rng));
        engine::SceneNode* n = world.create_node("box", level);
        n->transform().set_position(p);
        n->transform().set_rotation(glm::angleAxis(p.x, glm::vec3(0, 1, 0)));
        n->set_layer(i % 10 == 0 ? 8 : 0);
        n->add_script<engine::BoxCollider>()->size = s;
    }
}

// The rifle's shot: the nearest hit of a 150 m ray skipping layer 8, through the facade,
// which first checks every collider node for a transform change.
void BM_FacadeRaycast1000ColliderNodes(benchmark::State& state) {
    PhysicsScene scene;
    fill_field(scene.world);
    const std::vector<Ray> rays = make_rays(4096);
    const uint32_t mask = ~(1u << 8);
    engine::raycast({0, 1.7f, 0}, {1, 0, 0});  // bodies made before timing
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 4095];
        auto hit = engine::raycast(r.origin, r.dir, 150.0f, mask);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / state.iterations();
}
BENCHMARK(BM_FacadeRaycast1000ColliderNodes);

// The same rays on the same bodies straight into the backend: the facade's cost is the
// difference.
void BM_BackendRaycastSameBodies(benchmark::State& state) {
    PhysicsScene scene;
    fill_field(scene.world);
    const std::vector<Ray> rays = make_rays(4096);
    const uint32_t mask = ~(1u << 8);
    scene.physics.sync();
    size_t i = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 4095];
        benchmark::DoNotOptimize(scene.physics.backend().raycast(r.origin, r.dir, 150.0f, mask));
    }
}
BENCHMARK(BM_BackendRaycastSameBodies);

// A ray cast right after a script moved one of the collider nodes.
void BM_FacadeRaycastAfterMovingANode(benchmark::State& state) {
    PhysicsScene scene;
    fill_field(scene.world);
    const std::vector<Ray> rays = make_rays(4096);
    engine::SceneNode* mover = scene.world.find_name("level")->children()[500];
    const glm::vec3 home = mover->transform().position();
    engine::raycast({0, 1.7f, 0}, {1, 0, 0});
    size_t i = 0;
    for (auto _ : state) {
        mover->transform().set_position(home + glm::vec3(0, 0, (i & 1) ? 0.1f : 0.0f));
        const Ray& r = rays[i++ & 4095];
        benchmark::DoNotOptimize(engine::raycast(r.origin, r.dir, 150.0f));
    }
}
BENCHMARK(BM_FacadeRaycastAfterMovingANode);

// One physics step of n rigid-body box nodes, including the sync of node transforms before
// and the write-back after. Dynamic: drifting without gravity, so none falls asleep, each
// step writes n node poses. Kinematic: a script moves every node before the step, so each
// step pushes n node poses.
void BM_PhysicsStepRigidBodyNodes(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool kinematic = state.range(1) != 0;
    // The backend's step alone on the same bodies, for the cost of the binding.
    const bool backend_only = state.range(2) != 0;
    PhysicsScene scene;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<engine::SceneNode*> nodes;
    engine::SceneNode* ground = scene.world.create_node("ground");
    ground->transform().set_position({0, -0.5f, 0});
    ground->add_script<engine::BoxCollider>()->size = {400, 1, 400};
    for (int i = 0; i < n; ++i) {
        engine::SceneNode* node = scene.world.create_node("crate");
        node->transform().set_position({(i % 20) * 3.0f - 30.0f, 2.0f + (i / 20) * 3.0f, 0});
        node->add_script<engine::BoxCollider>();
        auto* rb = node->add_script<engine::Rigidbody>();
        rb->useGravity = false;
        rb->isKinematic = kinematic;
        if (!kinematic) {
            rb->set_velocity({unit(rng), unit(rng) * 0.1f, unit(rng)});
            rb->set_angular_velocity({unit(rng), unit(rng), unit(rng)});
        }
        nodes.push_back(node);
    }
    scene.physics.sync();
    int frame = 0;
    for (auto _ : state) {
        if (backend_only) {
            scene.physics.backend().step(0.02f);
            continue;
        }
        if (kinematic) {
            const float dx = 0.01f * static_cast<float>((frame++ & 63) - 32);
            for (engine::SceneNode* node : nodes) node->transform().translate({dx, 0, 0});
        }
        scene.physics.physics_step(0.02);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PhysicsStepRigidBodyNodes)
    ->ArgNames({"nodes", "kinematic", "backend_only"})
    ->Args({200, 0, 0})
    ->Args({200, 1, 0})
    ->Args({200, 0, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
