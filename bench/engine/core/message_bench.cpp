// A named message against a direct virtual call, and one frame of many scripts.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace {

// Both ways of calling end in the same addition to total, so the gap between the two benchmarks'
// times is the cost of dispatch.
class Receiver : public engine::NodeScript {
    ENGINE_SCRIPT(Receiver)
  public:
    int total = 0;
    void add_score(int p) { total += p; }
    // Kept out of line so the compiler cannot inline or devirtualise the comparison call.
    __attribute__((noinline)) virtual void add_score_virtual(int p);
};

// The update is one float addition, so the frame benchmark mostly times what the engine spends on
// reaching each script.
class Ticker : public engine::NodeScript {
    ENGINE_SCRIPT(Ticker)
  public:
    float value = 0;

  protected:
    void on_update() override { value += 1.0f; }
};

void Receiver::add_score_virtual(int p) {
    total += p;
}

}  // namespace

ENGINE_REGISTER(Receiver, engine::NodeScript) {
    // The string has to match the MessageName that BM_NamedMessage sends.
    r.method<&Receiver::add_score>("add_score");
}
ENGINE_REGISTER(Ticker, engine::NodeScript) {}

static void BM_NamedMessage(benchmark::State& state) {
    engine::World world;
    auto* node = world.create_node("target");
    auto* r = node->add_script<Receiver>();
    // Static, so the name is built once even when the library reruns this function to settle its
    // iteration count.
    static const engine::MessageName add_score("add_score");
    const engine::Value points(3);
    for (auto _ : state) {
        world.send(node, add_score, points);
        benchmark::DoNotOptimize(r->total);
    }
}
BENCHMARK(BM_NamedMessage);

static void BM_DirectVirtualCall(benchmark::State& state) {
    engine::World world;
    auto* r = world.create_node("target")->add_script<Receiver>();
    // The pointer itself is volatile: every pass reloads it, so the compiler cannot assume it
    // still points at r.
    Receiver* volatile target = r;
    for (auto _ : state) {
        target->add_score_virtual(3);
        benchmark::DoNotOptimize(r->total);
    }
}
BENCHMARK(BM_DirectVirtualCall);

static void BM_FrameOf10000Scripts(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 10000; ++i) world.create_node("n")->add_script<Ticker>();
    // One untimed step keeps any first-frame work for the new scripts out of the figure.
    world.step_frame(1.0 / 60);
    for (auto _ : state) world.step_frame(1.0 / 60);
}
BENCHMARK(BM_FrameOf10000Scripts);
