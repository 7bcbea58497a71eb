#pragma once
// ScrollRect: a view onto content larger than itself. A drag that starts on the view or
// on anything inside it (once the finger has moved past a small threshold, which cancels
// a press of a button under it) moves the content's anchoredPosition with the finger,
// along the enabled axes, clamped so the content keeps covering the viewport. Content no
// larger than the viewport along an axis does not move along it. No inertia or elastic
// overshoot. Widgets inside are drawn and hit only within the viewport.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/binding.h"

namespace engine {

class ScrollRect : public NodeScript {
    ENGINE_SCRIPT(ScrollRect)
  public:
    NodeRef content;   // a node with a Rect
    NodeRef viewport;  // the visible area; unset: this node's rect
    bool horizontal = true;
    bool vertical = true;
    std::vector<ButtonBinding> onBeginDrag;

    // Pixels x, y, w, h (origin bottom-left) of the visible area.
    glm::vec4 viewport_rect() const;

    // A drag: begin notes where the content was and runs onBeginDrag; drag_by moves it by
    // the finger's travel since then (pixels).
    void begin_drag();
    void drag_by(glm::vec2 travel);
    // Moves the content by `pixels` from where it is now, clamped.
    void scroll_by(glm::vec2 pixels);

  private:
    void place(glm::vec2 from, glm::vec2 pixels);
    glm::vec2 drag_start_{0};
};

}  // namespace engine
