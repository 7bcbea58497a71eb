// The game's executable: headless runner, automation driver and (when built) the window.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/driver.h"
#include "app/front_end.h"
#include "app/options.h"
#include "app/runtime.h"
#include "app/stop_signals.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/device/device.h"

namespace {
// A fixed step in place of measured time, so a given number of frames advances the game equally on
// a fast and a slow machine.
constexpr double kHeadlessFrame = 1.0 / 60.0;

// An unknown --scene is a usage error, found before anything is created or written.
std::string unknown_scene(const std::string& scene) {
    // An empty result means no complaint, both here and in main, so a start without --scene
    // passes.
    if (scene.empty()) return {};
    // A throwaway world, used just to read the build list and gone before the real one is made.
    engine::World probe;
    auto& scenes = probe.scenes();
    if (!scenes.load_build_list()) return {};  // the start reports a missing build list
    const auto& list = scenes.build_list();
    if (std::find(list.begin(), list.end(), scenes.resolve_name(scene)) != list.end()) return {};
    std::string names;
    for (const auto& n : list) names += (names.empty() ? "" : ", ") + n;
    return "--scene " + scene + " is not a scene of this build (" + names + ")";
}
}  // namespace

// Exits with 2 for a usage error, 1 for a failed start or screenshot, and otherwise with the
// result of the final save.
int main(int argc, char** argv) {
    std::string error;
    auto options = app::parse_options(argc, argv, error);
    // Help skips the scene check, so it is printed even next to a wrong --scene.
    if (options && !options->help) error = unknown_scene(options->scene);
    if (!options || !error.empty()) {
        std::fprintf(stderr, "quelmoria: %s\n%s", error.c_str(), app::usage());
        app::show_refused_start(error);
        return 2;
    }
    if (options->help) {
        std::fputs(app::usage(), stdout);
        return 0;
    }
    app::install_stop_signals();
    // A file-size limit must fail a save with an error, not kill the game before it can say so.
    std::signal(SIGXFSZ, SIG_IGN);

    const bool windowed = !options->headless;
    if (windowed && !app::front_end_available()) {
        engine::log_info("the window front end is not built yet: running headless");
        options->headless = true;
    }
    // Built after the fallback above, so the runtime sees the final headless setting.
    app::Runtime runtime(*options);
    if (!runtime.error().empty()) {
        std::fprintf(stderr, "quelmoria: %s\n", runtime.error().c_str());
        app::show_refused_start(runtime.error());
        return 1;
    }
    if (!runtime.start()) {
        engine::log_error("the start scene could not be loaded");
        app::show_refused_start("the start scene could not be loaded");
        return 1;
    }
    if (!options->headless) return app::run_window(runtime, *options);

    // Driving replaces the frame loop below: frames advance only when a request asks for them.
    if (options->drive) {
        // Answers go to stdout only; the log goes to stderr.
        app::Driver driver(runtime.world(), {[&] { runtime.step(kHeadlessFrame); },
                                             app::headless_screenshot_hook(runtime),
                                             [&] { return runtime.save(); }});
        driver.serve(std::cin, std::cout, [] { return !app::stop_requested(); });
        return runtime.save_for_exit();
    }
    const bool shot = !options->screenshot.empty();
    // A negative count means no limit, except that a screenshot run without a count stops after
    // one frame.
    const long long frames = shot && options->frames < 0 ? 1 : options->frames;
    const engine::Device& device = runtime.world().services().get<engine::Device>();
    for (long long f = 0;
         !app::stop_requested() && !device.quit_requested && (frames < 0 || f < frames); ++f)
        runtime.step(kHeadlessFrame);
    // Saving comes before the picture, so a screenshot that fails costs no progress, though it
    // still turns the exit code into 1.
    const int saved = runtime.save_for_exit();
    if (shot && !app::headless_screenshot_hook(runtime)(options->screenshot)) {
        engine::log_error("cannot write the screenshot " + options->screenshot);
        return 1;
    }
    return saved;
}
