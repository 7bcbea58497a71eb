// CPU cost of particle effects: one frame's simulation of a full pool, and turning the live
// particles into sprites for the draw batch.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/fx/particle_emitter.h"
#include "engine/render/render_types.h"

namespace {

engine::ParticleEmitter* full_emitter(engine::World& world, int count) {
    auto* e = world.create_node("Effect")->add_script<engine::ParticleEmitter>();
    e->maxParticles = count;
    e->burst = count;
    e->lifetime = 1e6f;  // nothing dies while measuring
    e->speed = 3;
    e->gravity = 1;
    e->drag = 0.5f;
    world.step_frame(1.0 / 60.0);
    return e;
}

void BM_SimulateFrame(benchmark::State& state) {
    engine::World world;
    full_emitter(world, static_cast<int>(state.range(0)));
    for (auto _ : state) world.step_frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SimulateFrame)->Arg(256)->Arg(4096);

void BM_AppendSprites(benchmark::State& state) {
    engine::World world;
    engine::ParticleEmitter* e = full_emitter(world, static_cast<int>(state.range(0)));
    std::vector<engine::render::ParticleSprite> sprites;
    for (auto _ : state) {
        sprites.clear();
        e->append_sprites(sprites);
        benchmark::DoNotOptimize(sprites.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendSprites)->Arg(256)->Arg(4096);

}  // namespace
