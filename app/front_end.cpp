// The window front end: SDL2 window, OpenGL renderer, mouse as finger 0, F11 fullscreen.
// The right mouse button reaches the game as the key "MouseRight", the wheel as wheel steps.
// It runs exactly the frames the headless runner runs; only the frame's real duration and
// the drawing differ.
#include "app/front_end.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "app/driver.h"
#include "app/screen.h"
#include "app/stop_signals.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/device/device.h"
#include "engine/window/frame_pacer.h"

namespace app {
namespace {

constexpr double kMaxFrame = 0.1;  // a stall does not jump the game

std::string pacing_name(double cap, bool vsync) {
    if (cap > 0) return "at most " + std::to_string(static_cast<int>(cap)) + " fps";
    return vsync ? "the display's vsync" : "none";
}

}  // namespace

bool front_end_available() {
    return true;
}

void show_refused_start(const std::string&) {}  // standard error has said it

int run_window(Runtime& runtime, const Options& options) {
    Screen screen;
    const bool shot = !options.screenshot.empty();
    if (!screen.open(shot)) return 1;
    if (shot) {
        // A screenshot run is the headless run, drawn: fixed 1/60 s frames.
        const int frames = options.frames < 0 ? 1 : std::max(1, options.frames);
        for (int i = 0; i < frames; ++i) runtime.step(1.0 / 60.0);
        screen.draw(runtime.world(), true);
        const bool ok = screen.save_png(options.screenshot);
        if (!ok) engine::log_error("cannot write " + options.screenshot);
        const int saved = runtime.save_for_exit();
        return ok ? saved : 1;
    }
    bool mouse_down = false;
    if (options.drive) {
        // Automation in a visible window: each driver frame is a fixed 1/60 s frame, drawn.
        bool open = true;
        Driver driver(runtime.world(), {[&] {
                                            open = handle_events(screen, mouse_down) && open;
                                            runtime.step(1.0 / 60.0);
                                            if (screen.draw(runtime.world()))
                                                screen.window().swap();
                                        },
                                        [&](const std::string& file) {
                                            screen.draw(runtime.world(), true);
                                            return screen.save_png(file);
                                        },
                                        [&] { return runtime.save(); }});
        driver.serve(std::cin, std::cout, [&] { return open && !stop_requested(); });
        return runtime.save_for_exit();
    }
    auto& window = screen.window();
    if (options.fps == 0) window.set_vsync(false);
    engine::window::FramePacer pacer(options.fps, window.vsync(), window.refresh_rate());
    double shown_cap = -1;
    auto last = std::chrono::steady_clock::now();
    long long frame = 0;
    const engine::Device& device = runtime.world().services().get<engine::Device>();
    while (handle_events(screen, mouse_down) && !stop_requested() && !device.quit_requested) {
        const auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (dt > kMaxFrame) dt = kMaxFrame;
        runtime.step(dt);
        if (screen.draw(runtime.world())) {
            window.swap();
            pacer.end_frame();
        } else {
            pacer.end_still_frame();
        }
        if (pacer.cap() != shown_cap) {
            shown_cap = pacer.cap();
            engine::log_info("frame pacing: " + pacing_name(shown_cap, window.vsync()));
        }
        if (options.frames >= 0 && ++frame >= options.frames) break;
    }
    return runtime.save_for_exit();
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
        (*screen)->draw(runtime.world(), true);
        return (*screen)->save_png(file);
    };
}

}  // namespace app
