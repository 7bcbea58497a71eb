// Reading a scene file and building its nodes, by node count: both should grow in step with
// the file (the nesting check once cost the square of the number of values).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"

namespace {

std::string flat_scene(int64_t count) {
    std::string text = R"({"nodes": [)";
    for (int64_t i = 0; i < count; ++i)
        text += (i ? ",\n" : "") + std::string(R"({"name": "n)") + std::to_string(i) +
                R"(", "position": [1, 2, 3]})";
    return text + "]}";
}

}  // namespace

static void BM_ParseSceneText(benchmark::State& state) {
    const std::string text = flat_scene(state.range(0));
    for (auto _ : state) {
        engine::LoadError error;
        auto parsed = engine::parse_scene_text(text, "bench.json", error);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseSceneText)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

static void BM_InstantiateScene(benchmark::State& state) {
    engine::set_log_echo(false);
    engine::LoadError error;
    const auto parsed = engine::parse_scene_text(flat_scene(state.range(0)), "bench.json", error);
    for (auto _ : state) {
        engine::World world;
        auto roots = engine::instantiate_scene(world, *parsed, nullptr, error);
        benchmark::DoNotOptimize(roots);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InstantiateScene)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
