// CPU cost of a frame of the level scene drawn at 1280x720 on the software renderer (Mesa
// llvmpipe through SDL's offscreen EGL driver), with the scope down and raised.
//
// The figure that matters is the CPU column: with MeasureProcessCPUTime it is the user+sys time
// of the whole process, llvmpipe's raster threads included, so it holds on a machine shared with
// other work. Run it as the two-core phone-class target:
//
//   taskset -c 0,1 env LP_NUM_THREADS=2 build/quelmoria_bench --benchmark_filter=Level
//
// (llvmpipe already starts one raster thread per CPU it may run on, two under that taskset;
// LP_NUM_THREADS=2 only makes it explicit.)
//
// 60 fps on two cores needs the whole frame under 16.7 ms of wall time, so well under 33 ms of
// CPU spread over both cores.
//
// Process CPU per frame of BM_LevelFrame, ms, median of 3 runs on a shared 15-core machine
// (load ~13), taskset -c 0,1, LP_NUM_THREADS=2:
//                        level 1   level 1 scope   level 4   level 4 scope
//   before                  49.5        77.4          50.3         67.1
//   after                   39.0        33.2          37.7         31.9
//   after, with particles   39.0        30.2          37.8         28.7
//   and the wind HUD
// Where it went: the sky (~15 ms of the plain view: gradient, sun and two cloud fetches on every
// uncovered pixel), the lit, textured meshes (~15 ms), the UI (a few ms, ~15 ms of full-screen
// blended scope quads before), vertex work and the rest ~6 ms. What was cut: discards
// and texture fetches in shader variants that do not need them (so the depth test runs before
// shading), opaque meshes nearest first, scene pixels under opaque UI (scissor for the scope's
// side bars, depth for the mask's opaque corners) and under the rifle's camera never shaded,
// clear parts of large overlays not drawn, pow by squaring, no mipmap LOD for magnified UI.
// After that, level 1's plain view shades each pixel about once (an occlusion count gave 463k
// mesh and 425k sky pixels of 922k, the rest hidden by the rifle): what is left is the cost
// of the sky and mesh shaders themselves, about 40 ns a pixel.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/frame_builder.h"
#include "engine/scene_render/pictures.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kWidth = 1280, kHeight = 720;

// The level scene past its briefing, in play, with a window and renderer to draw it.
class LevelOnScreen {
  public:
    LevelOnScreen(int level, bool scope) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::set_log_echo(false);
        engine::audio::audio().open(true);
        auto systems = engine::internals(world_);
        systems.add_system(&engine::input());
        systems.add_system(&engine::ui_system());
        systems.add_system(&engine::physics_system());
        struct NoRefs : engine::RefResolver {
            engine::NodeRef resolve_node(const engine::json&) override { return {}; }
        } none;
        if (const auto* v = engine::find_static_value("GameManager.level_no")) v->set(level, none);
        world_.scenes().load_build_list();
        ok_ = world_.scenes().load_now("1");
        steps(3);
        ok_ = ok_ && press("Canvas/Briefing/Panel/Start");
        steps(30);
        if (scope) ok_ = ok_ && press("Canvas/HUD/Zoom");
        steps(30);
        ok_ = ok_ && window_.create("bench", kWidth, kHeight, false, true) && renderer_.init();
        if (ok_) engine::register_content_pictures(renderer_);
    }
    ~LevelOnScreen() { renderer_.shutdown(); }
    bool ok() const { return ok_; }

    // One frame as the window runs it: the game step, the draw lists, the drawing, the swap.
    void frame() {
        world_.step_frame(kFrame);
        draw();
        window_.swap();
    }
    void draw() {
        engine::build_frame(world_, kWidth, kHeight, frame_);
        renderer_.render(frame_);
        glFinish();
    }
    engine::render::Renderer& renderer() { return renderer_; }

  private:
    void steps(int n) {
        for (int i = 0; i < n; ++i) world_.step_frame(kFrame);
    }
    bool press(const std::string& path) {
        engine::SceneNode* n = world_.find_path(path);
        if (!n || !n->active_in_hierarchy()) return false;
        for (auto* s : n->scripts())
            if (const engine::MethodInfo* m = s->type().method("press"))
                return m->thunk(s, *m, engine::Value{}, nullptr);
        return false;
    }

    engine::World world_;
    engine::window::Window window_;
    engine::render::Renderer renderer_;
    engine::render::Frame frame_;
    bool ok_ = false;
};

// CPU seconds so far of llvmpipe's raster threads and of all the others (the game, the draw
// lists, the GL calls, vertex work and binning). The frame's wall time on two free cores is
// about the larger of the rest and half the raster share.
struct ThreadCpu {
    double raster = 0, rest = 0;
};

ThreadCpu thread_cpu() {
    ThreadCpu out;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm"), stat(task.path() / "stat");
        std::string name, line;
        std::getline(comm, name);
        std::getline(stat, line);
        // Fields after the parenthesised name: state is field 3, utime 14, stime 15.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::stod(field);
            if (i == 15) stime = std::stod(field);
        }
        (name.rfind("llvmpipe", 0) == 0 ? out.raster : out.rest) += (utime + stime) / tick;
    }
    return out;
}

void report(benchmark::State& state, LevelOnScreen& level, const ThreadCpu& start) {
    const auto& stats = level.renderer().stats();
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["triangles"] = stats.triangles;
    const ThreadCpu end = thread_cpu();
    const double frames = static_cast<double>(state.iterations());
    state.counters["raster_ms"] = (end.raster - start.raster) * 1000 / frames;
    state.counters["rest_ms"] = (end.rest - start.rest) * 1000 / frames;
}

// args: level, scope raised (0/1).
void BM_LevelFrame(benchmark::State& state) {
    LevelOnScreen level(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!level.ok()) {
        state.SkipWithError("the level scene or the GL context did not come up");
        return;
    }
    level.frame();
    const ThreadCpu start = thread_cpu();
    for (auto _ : state) level.frame();
    report(state, level, start);
}
BENCHMARK(BM_LevelFrame)
    ->ArgsProduct({{1, 4}, {0, 1}})
    ->ArgNames({"level", "scope"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The drawing alone (draw lists and GL), the game frozen: where the renderer's share goes.
void BM_LevelDraw(benchmark::State& state) {
    LevelOnScreen level(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!level.ok()) {
        state.SkipWithError("the level scene or the GL context did not come up");
        return;
    }
    level.draw();
    const ThreadCpu start = thread_cpu();
    for (auto _ : state) level.draw();
    report(state, level, start);
}
BENCHMARK(BM_LevelDraw)
    ->ArgsProduct({{1, 4}, {0, 1}})
    ->ArgNames({"level", "scope"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
