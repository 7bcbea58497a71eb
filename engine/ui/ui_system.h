#pragma once
// The widget system: routes touches to widgets in the frame's input step and lists what
// to draw. The app adds it to the world right after engine::input().
//
// Order: root canvases by sortOrder (ties: creation order), then each canvas's tree in
// hierarchy order, parents before children, later siblings on top. Only live nodes and
// enabled widgets take part. Hit targets: Image with raycastTarget, Button, Slider,
// Dropdown, ScrollRect; the topmost one under a point is hit.
//
// A touch acts on the nearest widget at or above the hit node that handles it: a Button or
// Dropdown is clicked when the touch ends on the same one it began on; a Slider follows the
// finger from the moment it lands; a ScrollRect takes over once the finger has moved
// kDragThreshold pixels, and that cancels the click. Non-interactable widgets still catch
// touches, and do nothing with them. After the touches, keys that went down click the
// topmost button listing them, and the wheel moves the topmost slider with a wheel step.
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/node_ref.h"
#include "engine/core/world.h"
#include "engine/ui/ui_draw.h"

namespace engine {

class UiSystem : public EngineSystem {
  public:
    static constexpr float kDragThreshold = 10;  // pixels

    void frame_input() override;

    // The topmost hit target under `point` (pixels, bottom-left origin), or null.
    SceneNode* hit_test(glm::vec2 point) const;
    // True when the point lies on any hit target: game scripts that read raw touches use it
    // to leave touches on buttons and sliders alone.
    bool touch_over_ui(glm::vec2 point) const { return hit_test(point) != nullptr; }

    // The frame's widgets in draw order, for a window of `screen` pixels.
    void collect_ui(std::vector<ui::DrawItem>& out, glm::vec2 screen) const;
    // The live world-space texts.
    void collect_world_text(std::vector<ui::WorldTextItem>& out) const;

    // Forgets touches in progress (for a new world).
    void reset() { captures_.clear(); }

  private:
    struct Capture {
        int id = 0;
        glm::vec2 start{0};
        NodeRef press;  // Button or Dropdown that clicks if the touch ends on it
        NodeRef drag;   // Slider or ScrollRect the finger moves
        bool dragging = false;
    };
    Capture& begin(int id, glm::vec2 point);
    void move(Capture& c, glm::vec2 point);
    void end(Capture& c, glm::vec2 point);
    void keys_and_wheel();

    std::vector<Capture> captures_;
};

// The widget system of the current World.
UiSystem& ui_system();

inline void collect_ui(std::vector<ui::DrawItem>& out, glm::vec2 screen) {
    ui_system().collect_ui(out, screen);
}

}  // namespace engine
