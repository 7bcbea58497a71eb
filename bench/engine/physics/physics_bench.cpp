#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <random>
#include <vector>

#include "bench/engine/physics/bench_rays.h"
#include "engine/physics/physics_world.h"

namespace {
using bench::make_rays;
using bench::Ray;

namespace phys = engine::physics;

phys::BodyDesc box_at(glm::vec3 position, glm::vec3 size, int layer, float yaw = 0.0f) {
    phys::BodyDesc d;
    d.shapes = {{phys::ShapeKind::Box, size, glm::vec3(0.0f)}};
    d.position = position;
    d.rotation = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
    d.layer = layer;
    return d;
}

// 1,000 static boxes of 0.5 to 4 m over a 300 m square, a tenth of them on layer 8, and a
// ground under them (which most rays of a level shot would not hit).
void fill_field(phys::PhysicsWorld& world) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-150.0f, 150.0f);
    std::uniform_real_distribution<float> size(0.5f, 4.0f);
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 s(size(rng), size(rng), size(rng));
        const glm::vec3 p(across(rng), s.y * 0.5f, across(rng));
        world.add(box_at(p, s, i % 10 == 0 ? 8 : 0, p.x));
    }
}

// Closest hit of a 150 m ray, the sniper's shot; the mask skips layer 8 as the shot skips
// the shooter's own layer.
void BM_Raycast1000Colliders(benchmark::State& state) {
    phys::PhysicsWorld world;
    fill_field(world);
    const std::vector<Ray> rays = make_rays(4096);
    const uint32_t mask = state.range(0) ? ~(1u << 8) : phys::kAllLayers;
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 4095];
        auto hit = world.raycast(r.origin, r.dir, 150.0f, mask);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast1000Colliders)->Arg(0)->Arg(1)->ArgName("skip_layer_8");

void BM_RaycastAll1000Colliders(benchmark::State& state) {
    phys::PhysicsWorld world;
    fill_field(world);
    const std::vector<Ray> rays = make_rays(4096);
    size_t i = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 4095];
        benchmark::DoNotOptimize(world.raycast_all(r.origin, r.dir, 150.0f));
    }
}
BENCHMARK(BM_RaycastAll1000Colliders);

void BM_OverlapSphere1000Colliders(benchmark::State& state) {
    phys::PhysicsWorld world;
    fill_field(world);
    const std::vector<Ray> rays = make_rays(4096);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.overlap_sphere(rays[i++ & 4095].origin, 5.0f));
    }
}
BENCHMARK(BM_OverlapSphere1000Colliders);

// 200 boxes and balls kept in motion: no gravity, no losses, walled in a 20 m room, so they
// keep colliding with each other and the walls and never fall asleep. The field of 1,000
// static boxes lies outside the room, as level geometry would.
void BM_Step200Dynamic(benchmark::State& state) {
    phys::PhysicsWorld world;
    fill_field(world);
    const float half = 10.0f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 p(0.0f, 200.0f, 0.0f);
            glm::vec3 s(2.0f * half + 2.0f);
            p[axis] += side * (half + 0.5f);
            s[axis] = 1.0f;
            phys::BodyDesc wall = box_at(p, s, 1);
            wall.friction = 0.0f;
            wall.restitution = 1.0f;
            world.add(wall);
        }
    }
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> inside(-half + 1.0f, half - 1.0f);
    std::uniform_real_distribution<float> speed(-5.0f, 5.0f);
    for (int i = 0; i < 200; ++i) {
        phys::BodyDesc d;
        d.shapes = {i % 2 ? phys::ShapeDesc{phys::ShapeKind::Sphere, glm::vec3(0.4f), glm::vec3(0)}
                          : phys::ShapeDesc{phys::ShapeKind::Box, glm::vec3(0.7f), glm::vec3(0)}};
        d.position = {inside(rng), 200.0f + inside(rng), inside(rng)};
        d.dynamic = true;
        d.use_gravity = false;
        d.angular_drag = 0.0f;
        d.friction = 0.0f;
        d.restitution = 1.0f;
        const phys::BodyId id = world.add(d);
        world.set_velocity(id, {speed(rng), speed(rng), speed(rng)});
    }
    // Let the start-up overlaps resolve before timing.
    for (int i = 0; i < 50; ++i) world.step(0.02f);
    size_t events = 0;
    for (auto _ : state) {
        world.step(0.02f);
        events += world.enter_events().size();
    }
    state.counters["enters_per_step"] =
        static_cast<double>(events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Step200Dynamic)->Unit(benchmark::kMicrosecond);

// 200 boxes dropped in a heap on the ground: the contact-heavy case. Re-dropped every 100
// steps (outside the timing) so the heap never sleeps.
void BM_Step200Falling(benchmark::State& state) {
    phys::PhysicsWorld world;
    world.add(box_at({0, -0.5f, 0}, {60, 1, 60}, 0));
    std::vector<phys::BodyId> bodies;
    auto start_of = [](int i) {
        return glm::vec3(1.1f * (i % 10) - 5.0f, 0.5f + 1.1f * (i / 10 % 4),
                         1.1f * (i / 40) - 2.5f);
    };
    for (int i = 0; i < 200; ++i) {
        phys::BodyDesc d;
        d.shapes = {{phys::ShapeKind::Box, glm::vec3(1.0f), glm::vec3(0)}};
        d.position = start_of(i) + glm::vec3(0.0f, 0.5f, 0.0f);
        d.dynamic = true;
        bodies.push_back(world.add(d));
    }
    int steps = 0;
    for (auto _ : state) {
        if (++steps % 100 == 0) {
            state.PauseTiming();
            for (int i = 0; i < 200; ++i) {
                world.set_transform(bodies[i], start_of(i) + glm::vec3(0.0f, 2.0f, 0.0f),
                                    glm::angleAxis(0.1f * i, glm::vec3(0, 1, 0)));
                world.set_velocity(bodies[i], glm::vec3(0.0f));
                world.set_angular_velocity(bodies[i], glm::vec3(0.0f));
            }
            state.ResumeTiming();
        }
        world.step(0.02f);
    }
}
BENCHMARK(BM_Step200Falling)->Unit(benchmark::kMicrosecond);

}  // namespace
