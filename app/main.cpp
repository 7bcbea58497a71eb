// The game's executable: headless runner, automation driver and (when built) the window.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/driver.h"
#include "app/front_end.h"
#include "app/options.h"
#include "app/runtime.h"
#include "engine/core/log.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }
constexpr double kHeadlessFrame = 1.0 / 60.0;
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = app::parse_options(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "quelmoria: %s\n%s", error.c_str(), app::usage());
        return 2;
    }
    if (options->help) {
        std::fputs(app::usage(), stdout);
        return 0;
    }
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    // A file-size limit must fail a save with an error, not kill the game before it can say so.
    std::signal(SIGXFSZ, SIG_IGN);

    const bool windowed = !options->headless;
    if (windowed && !app::front_end_available()) {
        engine::log_info("the window front end is not built yet: running headless");
        options->headless = true;
    }
    app::Runtime runtime(*options);
    if (!runtime.error().empty()) {
        std::fprintf(stderr, "quelmoria: %s\n", runtime.error().c_str());
        return 1;
    }
    if (!runtime.start()) {
        engine::log_error("the start scene could not be loaded");
        return 1;
    }
    if (!options->headless) return app::run_window(runtime, *options);

    if (options->drive) {
        // Answers go to stdout only; the log goes to stderr.
        app::Driver driver(runtime.world(), {[&] { runtime.step(kHeadlessFrame); },
                                             app::headless_screenshot_hook(runtime),
                                             [&] { return runtime.save(); }});
        driver.serve(std::cin, std::cout, [] { return !g_stop; });
        return runtime.save_for_exit();
    }
    const bool shot = !options->screenshot.empty();
    const long long frames = shot && options->frames < 0 ? 1 : options->frames;
    for (long long f = 0; !g_stop && (frames < 0 || f < frames); ++f) runtime.step(kHeadlessFrame);
    const int saved = runtime.save_for_exit();
    if (shot && !app::headless_screenshot_hook(runtime)(options->screenshot)) {
        engine::log_error("cannot write the screenshot " + options->screenshot);
        return 1;
    }
    return saved;
}
