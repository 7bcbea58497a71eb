/*
 * Owns an SDL2 window with its OpenGL context and turns SDL's event queue into plain structs. All
 * state sits in one Impl, which create fills and destroy empties; other methods mostly check its
 * handles first, so before create or after a failure they do nothing or report zero, false or an
 * empty list. SDL counts mouse positions in window coordinates and fingers as fractions of the
 * window, while callers get drawable pixels for both, so the conversion happens here during
 * polling. A frame is expected to poll, draw into the current context, then swap.
 */
#include "engine/window/window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/log.h"

namespace engine::window {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // True while this object holds one start of SDL's video subsystem, so destroy gives back
    // exactly that one.
    bool video_started = false;
    bool fullscreen = false;
    bool vsync = false;
    // Survives destroy, so the reason for a failed create can still be read; the next create
    // clears it.
    std::string error;

    // Must run before any further SDL call, which could replace the text SDL_GetError returns. The
    // constant false lets create return it directly.
    bool fail(const std::string& what) {
        error = what + ": " + SDL_GetError();
        log_error("window: " + error);
        return false;
    }
    // Window coordinates to drawable pixels; they differ on high-density displays.
    glm::vec2 scale() const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // A window 800 wide with a 1600-pixel drawable gives 2.0. A zero size gives 1 rather than
        // a division by zero.
        return {ww > 0 ? static_cast<float>(dw) / ww : 1.0f,
                wh > 0 ? static_cast<float>(dh) / wh : 1.0f};
    }
    // Gives 0 by 0 when no window is open.
    glm::ivec2 drawable() const {
        int w = 0, h = 0;
#ifdef __EMSCRIPTEN__
        // The page sizes the canvas; SDL goes on reporting the size the window was made with.
        if (window) emscripten_get_canvas_element_size("#canvas", &w, &h);
#else
        if (window) SDL_GL_GetDrawableSize(window, &w, &h);
#endif
        return {w, h};
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() {
    destroy();
}

bool Window::create(const std::string& title, int width, int height, bool resizable, bool hidden) {
    // Calling create on an open window replaces it, context included.
    destroy();
    Impl& d = *impl_;
    d.error.clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return d.fail("SDL video does not start");
    d.video_started = true;
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // SDL uses these attributes when it makes the window and context, so they must all be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    d.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, flags);
    if (!d.window) {
        // The message is recorded first, since the cleanup in destroy makes SDL calls of its own.
        d.fail("cannot open a window");
        destroy();
        return false;
    }
    d.context = SDL_GL_CreateContext(d.window);
    if (!d.context) {
        d.fail("no OpenGL 3.3 core context");
        destroy();
        return false;
    }
    SDL_GL_MakeCurrent(d.window, d.context);
    // Needs the context made current just above. The result is ignored: a refused swap interval
    // does not make create fail.
    set_vsync(!hidden);
    return true;
}

// Takes things down in reverse order of creation: context, window, then video. Each handle is
// tested and then cleared, so a second call, or one after a half-finished create, does no harm.
void Window::destroy() {
    Impl& d = *impl_;
    if (d.context) SDL_GL_DeleteContext(d.context);
    if (d.window) SDL_DestroyWindow(d.window);
    d.context = nullptr;
    d.window = nullptr;
    d.fullscreen = false;
    d.vsync = false;
    if (d.video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    d.video_started = false;
}

bool Window::is_open() const {
    return impl_->window != nullptr;
}
const std::string& Window::error() const {
    return impl_->error;
}

void Window::swap() {
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

bool Window::set_vsync(bool on) {
    // Some drivers refuse a swap interval; the frame pacer then holds the rate instead.
    Impl& d = *impl_;
    if (!d.context) return false;
    const bool took = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    // Reads the interval back instead of relying on the call alone: if SDL accepts 1 but then
    // reports 0, this method returns true while vsync() stays false.
    d.vsync = on && took && SDL_GL_GetSwapInterval() != 0;
    return took;
}

bool Window::vsync() const {
    return impl_->vsync;
}

int Window::refresh_rate() const {
    SDL_DisplayMode mode{};
    if (!impl_->window || SDL_GetWindowDisplayMode(impl_->window, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void Window::set_fullscreen(bool on) {
    Impl& d = *impl_;
    if (!d.window || on == d.fullscreen) return;
    if (SDL_SetWindowFullscreen(d.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log_warning(std::string("window: fullscreen switch refused: ") + SDL_GetError());
        return;
    }
    // Changed only once SDL has agreed, so after a refusal the same request can be tried again.
    d.fullscreen = on;
}

bool Window::fullscreen() const {
    return impl_->fullscreen;
}

void Window::set_title(const std::string& title) {
    if (impl_->window) SDL_SetWindowTitle(impl_->window, title.c_str());
}

glm::ivec2 Window::size() const {
    return impl_->drawable();
}

std::vector<WindowEvent> Window::poll_events() {
    Impl& d = *impl_;
    std::vector<WindowEvent> events;
    // The event queue is left alone until create has started video.
    if (!d.video_started) return events;
    glm::vec2 scale = d.window ? d.scale() : glm::vec2(1);
    glm::ivec2 pixels = d.drawable();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent out;
        switch (e.type) {
            case SDL_QUIT:
                out.type = EventType::Quit;
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this for size changes made by the program as well as by the user, so a
                // fullscreen switch is reported too.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    out.type = EventType::Resized;
                    // Refreshed in the middle of the batch, so mouse and finger events queued
                    // after the resize are converted with the new size.
                    pixels = d.drawable();
                    scale = d.scale();
                    out.width = pixels.x;
                    out.height = pixels.y;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    out.type = EventType::FocusGained;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    out.type = EventType::FocusLost;
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    out.type = EventType::Quit;
                } else {
                    // Goes on to the next SDL event, skipping the push_back below, so unhandled
                    // kinds never reach the caller as a default Quit.
                    continue;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                out.type =
                    e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
                // At a scale of 2, a click at (100, 50) becomes (200, 100).
                out.position = glm::vec2(e.button.x, e.button.y) * scale;
                out.button = e.button.button;
                out.from_touch = e.button.which == SDL_TOUCH_MOUSEID;
                break;
            case SDL_MOUSEMOTION:
                out.type = EventType::MouseMotion;
                out.position = glm::vec2(e.motion.x, e.motion.y) * scale;
                out.delta = glm::vec2(e.motion.xrel, e.motion.yrel) * scale;
                out.from_touch = e.motion.which == SDL_TOUCH_MOUSEID;
                break;
            case SDL_MOUSEWHEEL:
                out.type = EventType::MouseWheel;
                out.delta = glm::vec2(e.wheel.preciseX, e.wheel.preciseY);
                // With flipped ("natural") scrolling SDL reports reversed signs; negating them
                // keeps one direction convention for callers.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) out.delta = -out.delta;
                out.from_touch = e.wheel.which == SDL_TOUCH_MOUSEID;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                out.type = e.type == SDL_FINGERDOWN ? EventType::FingerDown
                           : e.type == SDL_FINGERUP ? EventType::FingerUp
                                                    : EventType::FingerMotion;
                // Finger coordinates come normalised to the window.
                out.position = glm::vec2(e.tfinger.x * pixels.x, e.tfinger.y * pixels.y);
                // Scaled like the position: a move of 0.25 across a 1280-pixel drawable is 320
                // pixels.
                out.delta = glm::vec2(e.tfinger.dx * pixels.x, e.tfinger.dy * pixels.y);
                out.finger = static_cast<int64_t>(e.tfinger.fingerId);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                out.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
                out.key = SDL_GetKeyName(e.key.keysym.sym);
                // Keys without a name in the current layout fall back to the name of their
                // physical position.
                if (out.key.empty()) out.key = SDL_GetScancodeName(e.key.keysym.scancode);
                out.repeat = e.key.repeat != 0;
                break;
            case SDL_TEXTINPUT:
                out.type = EventType::TextInput;
                // Copied into a string, because the next poll overwrites the event's buffer.
                out.text = e.text.text;
                break;
            default:
                continue;
        }
        events.push_back(std::move(out));
    }
    return events;
}

void Window::start_text_input() {
    SDL_StartTextInput();
}
void Window::stop_text_input() {
    SDL_StopTextInput();
}

}  // namespace engine::window
