#pragma once
// Touches, keys and the mouse wheel. The window (mouse as finger 0, real touch screens) and
// the automation driver push raw events; the frame's input step turns them into this
// frame's state. The window sends the right mouse button as the key "MouseRight".
// Screen positions are pixels with the origin at the bottom-left corner, y up.
#include <glm/vec2.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/world.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    glm::vec2 position{0};
    glm::vec2 delta{0};
    TouchPhase phase = TouchPhase::Began;
};

class Input : public EngineSystem {
  public:
    void push_touch(int id, TouchPhase phase, glm::vec2 position);
    void push_key(const std::string& key, bool down);
    // Wheel steps, positive away from the user.
    void push_wheel(float steps) { pending_wheel_ += steps; }
    // Typed text (UTF-8) from the keyboard, an on-screen keyboard or an input method.
    void push_text(const std::string& text) { pending_text_ += text; }
    // A platform text box that holds the whole text being edited (a web page's, which brings
    // up a phone's keyboard) reports its content, and that the user finished.
    void push_entry_text(const std::string& whole) { pending_entry_ = whole; }
    void push_entry_done() { pending_entry_done_ = true; }

    const std::vector<Touch>& touches() const { return touches_; }
    int touch_count() const { return static_cast<int>(touches_.size()); }
    bool key(std::string_view name) const { return held_.count(std::string(name)) > 0; }
    bool key_down(std::string_view name) const { return pressed_.count(std::string(name)) > 0; }
    bool key_up(std::string_view name) const { return released_.count(std::string(name)) > 0; }
    // Keys that went down this frame.
    const std::set<std::string>& keys_down() const { return pressed_; }
    // Wheel steps of this frame.
    float wheel() const { return wheel_; }
    // Text typed since the last frame.
    const std::string& text() const { return text_; }
    // The platform text box's content when it changed since the last frame, and whether the
    // user finished with it.
    const std::optional<std::string>& entry_text() const { return entry_; }
    bool entry_done() const { return entry_done_; }
    // A text field is being edited: the front end then asks the platform for text entry
    // (on a phone that shows its keyboard).
    bool text_entry_wanted() const { return text_entry_; }
    void set_text_entry_wanted(bool wanted) { text_entry_ = wanted; }

    glm::vec2 screen_size() const { return screen_; }
    void set_screen_size(glm::vec2 size) { screen_ = size; }

    void frame_input() override;

  private:
    struct Pending {
        int id;
        TouchPhase phase;
        glm::vec2 position;
    };
    std::vector<Pending> pending_;
    std::vector<Touch> touches_;
    std::vector<std::pair<std::string, bool>> pending_keys_;
    std::set<std::string> held_, pressed_, released_;
    float pending_wheel_ = 0, wheel_ = 0;
    std::string pending_text_, text_;
    std::optional<std::string> pending_entry_, entry_;
    bool pending_entry_done_ = false, entry_done_ = false;
    bool text_entry_ = false;
    glm::vec2 screen_{1280, 720};
};

// The input of the current World.
Input& input();

}  // namespace engine
