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
#include "app/stop_signals.h"
#include "engine/core/services.h"
#include "engine/device/device.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/frame_builder.h"
#include "engine/scene_render/pictures.h"
#include "engine/window/frame_pacer.h"
#include "engine/window/window.h"

namespace app {
namespace {

constexpr double kMaxFrame = 0.1;  // a stall does not jump the game

class Screen {
public:
    bool open(bool hidden) {
        if (!window_.create("Quelmoria", 1280, 720, true, hidden)) {
            engine::log_error("cannot open the window: " + window_.error());
            return false;
        }
        if (!renderer_.init()) {
            engine::log_error("cannot start the renderer");
            return false;
        }
        engine::register_content_pictures(renderer_);
        return true;
    }
    void draw(engine::World& world) {
        const glm::ivec2 size = window_.size();
        engine::input().set_screen_size(glm::vec2(size));
        engine::build_frame(world, size.x, size.y, frame_);
        add_save_notice(size);
        renderer_.render(frame_);
    }
    bool save_png(const std::string& file) {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        if (!renderer_.read_pixels(w, h, rgba)) return false;
        return engine::render::write_png(file, w, h, rgba);
    }
    engine::window::Window& window() { return window_; }

private:
    // While saves fail the player must know that progress made now will be lost.
    void add_save_notice(glm::ivec2 size) {
        if (engine::prefs().save_error().empty()) return;
        const float w = static_cast<float>(size.x);
        const float band = 56;
        engine::render::UiItem back;
        back.rect = {0, 0, w, band};
        back.color = {0.55f, 0.05f, 0.05f, 0.85f};
        frame_.ui.push_back(back);
        engine::render::UiItem text;
        text.kind = engine::render::UiItem::Kind::Text;
        text.rect = {16, 0, w - 32, band};
        text.color = {1, 1, 1, 1};
        text.font_px = 26;
        text.align = engine::render::TextAlign::Center;
        text.text = "Progress could not be saved: check the free space and the data folder.";
        frame_.ui.push_back(text);
    }

    engine::window::Window window_;
    engine::render::Renderer renderer_;
    engine::render::Frame frame_;
};

std::string pacing_name(double cap, bool vsync) {
    if (cap > 0) return "at most " + std::to_string(static_cast<int>(cap)) + " fps";
    return vsync ? "the display's vsync" : "none";
}

// Window pixels have a top-left origin; the game's screen positions are bottom-left.
glm::vec2 to_screen(const engine::window::Window& w, glm::vec2 p) {
    return {p.x, static_cast<float>(w.size().y) - p.y};
}

bool handle_events(Screen& screen, bool& mouse_down) {
    auto& in = engine::input();
    auto& w = screen.window();
    for (const auto& e : w.poll_events()) {
        using T = engine::window::EventType;
        switch (e.type) {
            case T::Quit: return false;
            case T::MouseDown:
                if (e.button == 3 && !e.from_touch) in.push_key("MouseRight", true);
                if (e.button == 1 && !e.from_touch) {
                    mouse_down = true;
                    in.push_touch(0, engine::TouchPhase::Began, to_screen(w, e.position));
                }
                break;
            case T::MouseMotion:
                if (mouse_down && !e.from_touch)
                    in.push_touch(0, engine::TouchPhase::Moved, to_screen(w, e.position));
                break;
            case T::MouseUp:
                if (e.button == 3 && !e.from_touch) in.push_key("MouseRight", false);
                if (e.button == 1 && mouse_down && !e.from_touch) {
                    mouse_down = false;
                    in.push_touch(0, engine::TouchPhase::Ended, to_screen(w, e.position));
                }
                break;
            case T::MouseWheel:
                if (!e.from_touch) in.push_wheel(e.delta.y);
                break;
            case T::FingerDown:
                in.push_touch(static_cast<int>(e.finger + 1), engine::TouchPhase::Began, to_screen(w, e.position));
                break;
            case T::FingerMotion:
                in.push_touch(static_cast<int>(e.finger + 1), engine::TouchPhase::Moved, to_screen(w, e.position));
                break;
            case T::FingerUp:
                in.push_touch(static_cast<int>(e.finger + 1), engine::TouchPhase::Ended, to_screen(w, e.position));
                break;
            case T::KeyDown:
                if (e.key == "F11" && !e.repeat) w.toggle_fullscreen();
                if (!e.repeat) in.push_key(e.key, true);
                break;
            case T::KeyUp: in.push_key(e.key, false); break;
            default: break;
        }
    }
    return true;
}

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
        const int saved = runtime.save_for_exit();
        return ok ? saved : 1;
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
    const engine::Device& device = runtime.world().services().device();
    while (handle_events(screen, mouse_down) && !stop_requested() && !device.quit_requested) {
        const auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (dt > kMaxFrame) dt = kMaxFrame;
        runtime.step(dt);
        screen.draw(runtime.world());
        window.swap();
        pacer.end_frame();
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
        (*screen)->draw(runtime.world());
        return (*screen)->save_png(file);
    };
}

}  // namespace app
