// The window front end: SDL2 window, OpenGL renderer, mouse as finger 0, F11 fullscreen.
// It runs exactly the frames the headless runner runs; only the frame's real duration and
// the drawing differ.
#include "app/front_end.h"


#include <chrono>
#include <csignal>
#include <filesystem>

#include <iostream>

#include "app/driver.h"
#include "app/screen.h"
#include "engine/core/log.h"

namespace app {
namespace {

constexpr double kMaxFrame = 0.1;  // a stall does not jump the game

}  // namespace

bool front_end_available() { return true; }

int run_window(Runtime& runtime, const Options& options) {
    Screen screen;
    const bool shot = !options.screenshot.empty();
    if (!screen.open(shot)) return 1;
    if (shot) {
        // A screenshot run is the headless run, drawn: fixed 1/60 s frames.
        const int frames = options.frames < 0 ? 1 : std::max(1, options.frames);
        for (int i = 0; i < frames; ++i) runtime.step(1.0 / 60.0);
        screen.draw(runtime.world());
        const bool ok = screen.save_png(options.screenshot);
        if (!ok) engine::log_error("cannot write " + options.screenshot);
        runtime.save();
        return ok ? 0 : 1;
    }
    bool mouse_down = false;
    if (options.drive) {
        // Automation in a visible window: each driver frame is a fixed 1/60 s frame, drawn.
        bool open = true;
        Driver driver(runtime.world(),
                      {[&] {
                           open = handle_events(screen, mouse_down) && open;
                           runtime.step(1.0 / 60.0);
                           screen.draw(runtime.world());
                           screen.window().swap();
                       },
                       [&](const std::string& file) {
                           screen.draw(runtime.world());
                           return screen.save_png(file);
                       },
                       [&] { runtime.save(); }});
        driver.serve(std::cin, std::cout, [&] { return open; });
        runtime.save();
        return 0;
    }
    auto last = std::chrono::steady_clock::now();
    long long frame = 0;
    while (handle_events(screen, mouse_down)) {
        const auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (dt > kMaxFrame) dt = kMaxFrame;
        runtime.step(dt);
        screen.draw(runtime.world());
        screen.window().swap();
        if (options.frames >= 0 && ++frame >= options.frames) break;
    }
    runtime.save();
    return 0;
}

std::function<bool(const std::string&)> headless_screenshot_hook(Runtime& runtime) {
    // Opened on first use, on SDL's offscreen driver, so a headless session needs no display.
    auto screen = std::make_shared<std::unique_ptr<Screen>>();
    return [screen, &runtime](const std::string& file) {
        if (!*screen) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            auto s = std::make_unique<Screen>();
            if (!s->open(true)) return false;
            *screen = std::move(s);
        }
        (*screen)->draw(runtime.world());
        return (*screen)->save_png(file);
    };
}

}  // namespace app
