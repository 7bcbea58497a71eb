#pragma once
// The game's window: SDL2 video with an OpenGL 3.3 core context (on SDL's offscreen driver it
// comes from EGL with no display server), and its events as plain structs. No game logic: the
// caller decides what F11, Escape or a resize mean.
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine::window {

enum class EventType {
    Quit,
    Resized,
    FocusGained,
    FocusLost,
    MouseDown,
    MouseUp,
    MouseMotion,
    MouseWheel,
    FingerDown,
    FingerUp,
    FingerMotion,
    KeyDown,
    KeyUp,
    TextInput,
};

struct WindowEvent {
    EventType type = EventType::Quit;
    // Mouse and finger events: pixels of the drawable, origin top-left.
    glm::vec2 position{0};
    // Motion since the previous event in pixels; wheel steps for MouseWheel (y up).
    glm::vec2 delta{0};
    // 1 left, 2 middle, 3 right.
    int button = 0;
    // Mouse events the system made up from a touch, which also arrives as finger events.
    bool from_touch = false;
    int64_t finger = 0;
    // Key events: SDL's key names, e.g. "F11", "Escape", "Space", "W", "Return", "Left".
    std::string key;
    bool repeat = false;
    // TextInput: UTF-8.
    std::string text;
    // Resized: the new drawable size in pixels.
    int width = 0, height = 0;
};

class Window {
  public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its GL context current. Vertical sync is on for a shown window,
    // off for a hidden one. False, with error() telling why, when SDL or GL refuses.
    bool create(const std::string& title, int width, int height, bool resizable, bool hidden);
    void destroy();
    bool is_open() const;
    const std::string& error() const;

    void swap();
    // False when the driver refuses; vsync() then stays off.
    bool set_vsync(bool on);
    bool vsync() const;
    // The display's refresh rate in Hz, 0 when it does not say.
    int refresh_rate() const;
    // Desktop-resolution fullscreen; the drawable size changes and a Resized event follows.
    void set_fullscreen(bool on);
    bool fullscreen() const;
    void toggle_fullscreen() { set_fullscreen(!fullscreen()); }
    void set_title(const std::string& title);
    // Drawable size in pixels (what the renderer's Frame should use).
    glm::ivec2 size() const;

    // Everything that arrived since the last call.
    std::vector<WindowEvent> poll_events();

    // On-screen keyboards and IMEs only send TextInput between these.
    void start_text_input();
    void stop_text_input();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::window
