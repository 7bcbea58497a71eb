// Creating and destroying many root nodes: both must stay linear in the node count, so a
// scene of 400k nodes loads and unloads in about four times the time of one of 100k.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"

namespace {

// state.range(0) roots; with state.range(1), every other root also takes a tag, as a scene
// file's tagged nodes do.
void BM_CreateAndDestroyRootNodes(benchmark::State& state) {
    engine::set_log_echo(false);
    const int count = static_cast<int>(state.range(0));
    const bool tagged = state.range(1) != 0;
    for (auto _ : state) {
        engine::World world;
        std::vector<engine::SceneNode*> nodes;
        nodes.reserve(count);
        for (int i = 0; i < count; ++i) {
            engine::SceneNode* n = world.create_node("n");
            if (tagged && i % 2 == 0) n->set_tag("Target");
            nodes.push_back(n);
        }
        for (engine::SceneNode* n : nodes) world.destroy(n);
        world.step_frame(1.0 / 60);  // the end of the frame removes them
        benchmark::DoNotOptimize(world.node_count());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateAndDestroyRootNodes)
    ->ArgsProduct({{100000, 400000}, {0, 1}})
    ->ArgNames({"nodes", "tagged"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The same through the scene loader: one parsed file of root nodes instantiated, then unloaded.
void BM_LoadAndUnloadSceneOfRootNodes(benchmark::State& state) {
    engine::set_log_echo(false);
    const int count = static_cast<int>(state.range(0));
    engine::ParsedScene scene;
    scene.file = "bench";
    scene.nodes.resize(count);
    for (int i = 0; i < count; ++i) {
        scene.nodes[i].id = scene.nodes[i].name = "n" + std::to_string(i);
        if (i % 2 == 0) scene.nodes[i].tag = "Target";
    }
    for (auto _ : state) {
        engine::World world;
        engine::LoadError error;
        auto roots = engine::instantiate_scene(world, scene, nullptr, error);
        if (!roots) state.SkipWithError(error.message.c_str());
        for (engine::SceneNode* n : world.roots()) world.destroy(n);
        world.step_frame(1.0 / 60);
        benchmark::DoNotOptimize(world.node_count());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LoadAndUnloadSceneOfRootNodes)
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
