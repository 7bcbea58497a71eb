// The browser front end: the page's canvas, one game frame per animation frame of the browser,
// the saved game copied to the browser's lasting storage after every save, and the automation
// driver as a function the page's JavaScript calls with one request line.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/driver.h"
#include "app/front_end.h"
#include "app/screen.h"
#include "engine/prefs/pref_store.h"

namespace app {
namespace {

constexpr double kMaxFrame = 0.1;  // a stall (a hidden tab) does not jump the game
constexpr double kFixedFrame = 1.0 / 60.0;
// Phones report pixel ratios of 3 and more; past these caps the extra sharpness costs more
// frame rate than it is worth.
constexpr double kMaxPixelRatio = 2.0;
constexpr double kMaxLongSide = 1920.0;
constexpr const char* kCanvas = "#canvas";

struct Page {
    Page(Runtime& r, const Options& o) : runtime(r), options(o) {}
    Runtime& runtime;
    Options options;
    Screen screen;
    std::unique_ptr<Driver> driver;
    bool mouse_down = false;
    bool stopped = false;
    bool first_frame_drawn = false;
    double last_ms = 0;
};
Page* g_page = nullptr;

// The canvas's CSS box fills the page; its pixels follow that box at the capped pixel ratio.
// Returns whether the canvas was resized, which clears it.
bool fit_canvas() {
    double css_w = 0, css_h = 0;
    if (emscripten_get_element_css_size(kCanvas, &css_w, &css_h) != EMSCRIPTEN_RESULT_SUCCESS ||
        css_w < 1 || css_h < 1)
        return false;
    double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
    const double long_side = std::max(css_w, css_h) * ratio;
    if (long_side > kMaxLongSide) ratio *= kMaxLongSide / long_side;
    const int w = std::max(1, static_cast<int>(std::lround(css_w * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(css_h * ratio)));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(kCanvas, &cw, &ch);
    if (cw == w && ch == h) return false;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    return true;
}

// Driven pages advance only by the driver's commands, like the native --drive; each such frame
// takes this frame's input first, as the window's driven frames do.
void driven_frame(Page& p) {
    const bool resized = fit_canvas();
    handle_events(p.screen, p.mouse_down);
    p.runtime.step(kFixedFrame);
    p.screen.draw(p.runtime.world(), resized);
}

void announce_first_frame(Page& p) {
    if (p.first_frame_drawn) return;
    p.first_frame_drawn = true;
    EM_ASM({
        if (Module.quelmoriaFirstFrame) Module.quelmoriaFirstFrame();
    });
}

bool page_covered() {
    return EM_ASM_INT({ return Module.quelmoriaCovered && Module.quelmoriaCovered() ? 1 : 0; }) !=
           0;
}

void animation_frame() {
    Page& p = *g_page;
    if (p.stopped) return;
    const bool resized = fit_canvas();
    if (p.options.drive) {
        p.screen.draw(p.runtime.world(), resized);  // keeps the picture right after a resize
        announce_first_frame(p);
        return;
    }
    // Under the turn-your-phone notice the game waits, as the browser makes it wait on a
    // hidden page: no frames, so the level clock stands still, and no jump on return.
    handle_events(p.screen, p.mouse_down);
    if (page_covered()) {
        p.last_ms = 0;
        return;
    }
    const double now = emscripten_get_now();
    const double dt = p.last_ms > 0 ? std::min((now - p.last_ms) / 1000.0, kMaxFrame) : kFixedFrame;
    p.last_ms = now;
    p.runtime.step(dt);
    p.screen.draw(p.runtime.world(), resized);
    announce_first_frame(p);
}

// The page's script copies the data directory to IndexedDB, one copy at a time.
void push_saves() {
    EM_ASM({
        if (Module.quelmoriaPushSaves) Module.quelmoriaPushSaves();
    });
}

}  // namespace

bool front_end_available() {
    return true;
}

void show_refused_start(const std::string& message) {
    EM_ASM(
        {
            if (Module.quelmoriaStopped) Module.quelmoriaStopped(UTF8ToString($0));
        },
        message.c_str());
}

int run_window(Runtime& runtime, const Options& options) {
    // Lives as long as the page: the browser calls back into it after main has returned.
    g_page = new Page(runtime, options);
    Page& p = *g_page;
    if (!p.screen.open(false, false)) return 1;
    fit_canvas();
    engine::prefs().set_after_save(push_saves);
    p.driver = std::make_unique<Driver>(
        runtime.world(), Driver::Hooks{[] { driven_frame(*g_page); },
                                       [](const std::string& file) {
                                           g_page->screen.draw(g_page->runtime.world(), true);
                                           return g_page->screen.save_png(file);
                                       },
                                       [] { return g_page->runtime.save(); }});
    EM_ASM({
        if (Module.quelmoriaStarted) Module.quelmoriaStarted();
    });
    // Does not return: the stack stays as it is and the browser calls animation_frame.
    emscripten_set_main_loop(animation_frame, 0, 1);
    return 0;
}

std::function<bool(const std::string&)> headless_screenshot_hook(Runtime&) {
    return {};
}

}  // namespace app

// Called by the page's script.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* quelmoria_drive(const char* line) {
    static std::string answer;
    if (!app::g_page || !app::g_page->driver)
        return R"({"ok":false,"error":"the game has not started"})";
    bool quit = false;
    answer = app::g_page->driver->handle_line(line ? line : "", quit);
    if (quit) app::g_page->stopped = true;
    return answer.c_str();
}

// The page is going away (or into the background): save now; the save pushes the copy.
EMSCRIPTEN_KEEPALIVE void quelmoria_page_hidden() {
    if (app::g_page) app::g_page->runtime.save();
}
}

#endif  // __EMSCRIPTEN__
