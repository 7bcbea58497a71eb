#pragma once
// What every windowed front end shares: the window with its renderer, and window events turned
// into the engine's touches and keys.
#include <string>

#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"

namespace app {

class Screen {
  public:
    // `resizable`: the window follows the user's resizing (a page sizes its canvas itself).
    bool open(bool hidden, bool resizable = true);
    // Builds this frame's picture and draws it, unless it is the picture already shown (then
    // the window keeps it, and the caller need not swap): a still screen costs no drawing.
    // Returns whether it drew. `force` draws regardless, for a read-back of the pixels.
    bool draw(engine::World& world, bool force = false);
    bool save_png(const std::string& file);
    engine::window::Window& window() { return window_; }

  private:
    void add_save_notice(glm::ivec2 size);

    engine::window::Window window_;
    engine::render::Renderer renderer_;
    engine::render::Frame frame_;
    engine::render::Frame shown_;  // the last picture drawn
    bool shown_valid_ = false;
    int still_frames_ = 0;  // frames since the last drawing
};

// Hands this frame's window events to the engine's input: the mouse is finger 0, finger n is
// touch n + 1, F11 toggles fullscreen. False when the window was asked to close.
bool handle_events(Screen& screen, bool& mouse_down);

}  // namespace app
