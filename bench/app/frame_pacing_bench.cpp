// What frame pacing holds a window to: frames shown per second and the process's CPU time per
// second of wall time (all threads, the software GL driver's included), for each cap. A
// hidden window on SDL's offscreen driver has no vsync, as under Xvfb, so the fallback cap is
// what holds it; "fps 0" is the uncapped loop the window used to run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/core/log.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/window/frame_pacer.h"
#include "engine/window/window.h"

namespace {

double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

// Arg: the --fps value (-1 follows the display, falling back to 60 without vsync).
static void BM_PacedWindowFrames(benchmark::State& state) {
    engine::set_log_echo(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::window::Window window;
    engine::render::Renderer renderer;
    if (!window.create("pacing", 1280, 720, false, true) || !renderer.init()) {
        state.SkipWithError("no offscreen window");
        return;
    }
    const engine::render::Frame empty;  // a cleared 1280x720 frame: the cheapest real frame
    engine::window::FramePacer pacer(static_cast<int>(state.range(0)), window.vsync(),
                                     window.refresh_rate());
    long long frames = 0;
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu_start = process_cpu_seconds();
        const auto until = start + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < until) {
            renderer.render(empty);
            window.swap();
            pacer.end_frame();
            ++frames;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += process_cpu_seconds() - cpu_start;
    }
    state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
    state.counters["cpu_s_per_s"] = cpu / wall;
}
BENCHMARK(BM_PacedWindowFrames)
    ->ArgName("fps")
    ->Arg(-1)
    ->Arg(30)
    ->Arg(0)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
