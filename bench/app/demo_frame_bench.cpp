// One headless frame of the demo scene with every engine system, and the resident memory
// of the process once the scene is loaded.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_types.h"
#include "engine/scene_render/frame_builder.h"
#include "engine/ui/ui_system.h"

namespace {

double resident_mib() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        std::getline(status, key);
    }
    return 0;
}

struct DemoWorld {
    DemoWorld() {
        engine::set_log_echo(false);
        auto systems = engine::internals(world);
        systems.add_system(&engine::input());
        systems.add_system(&engine::ui_system());
        systems.add_system(&engine::physics_system(world));
        world.scenes().load_build_list();
        world.scenes().load_now("demo");
        world.step_frame(1.0 / 60);
    }
    engine::World world;
};

}  // namespace

static void BM_DemoSceneHeadlessFrame(benchmark::State& state) {
    DemoWorld demo;
    for (auto _ : state) demo.world.step_frame(1.0 / 60);
    state.counters["resident_MiB"] = resident_mib();
    state.counters["nodes"] = static_cast<double>(demo.world.node_count());
}
BENCHMARK(BM_DemoSceneHeadlessFrame);

// What the window adds on the CPU side each frame before any GL call: the draw lists.
static void BM_DemoSceneFrameBuild(benchmark::State& state) {
    DemoWorld demo;
    engine::render::Frame frame;
    for (auto _ : state) {
        engine::build_frame(demo.world, 1280, 720, frame);
        benchmark::DoNotOptimize(frame.passes.data());
    }
}
BENCHMARK(BM_DemoSceneFrameBuild);
