#pragma once
// Rect: the layout of one widget inside its parent's rect, by anchors, pivot and size.
//
//   anchorMin, anchorMax  corners of the anchor box, as fractions of the parent's rect
//   pivot                 the widget's own reference point, as a fraction of its rect
//   anchoredPosition      the pivot's offset from the anchor box's point at `pivot`
//   sizeDelta             the widget's size minus the anchor box's size
//
// All in reference pixels of the canvas; the node's local scale (x, y) scales the widget
// and its children about the pivot. The node's local z rotation turns the widget's own
// drawing about its pivot (an arrow, a needle); layout, children and touch areas ignore it.
//
// The node's local position follows the layout (the pivot relative to the parent's pivot,
// in the parent's units), so world positions of widgets are screen pixels. A script that
// moves a widget's node moves its anchoredPosition with it: the layout takes the change
// the next time it runs. The first layout of a widget always takes anchoredPosition.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/node.h"

namespace engine {

class Canvas;

namespace ui {

// Where a widget sits: a point p of its local space is on the screen at origin + scale * p
// (pixels, origin bottom-left); its own rectangle in that space is [min, min + size].
// The local origin is the widget's pivot.
struct Frame {
    glm::vec2 origin{0};
    glm::vec2 scale{1};
    glm::vec2 min{0};
    glm::vec2 size{0};

    glm::vec2 to_screen(glm::vec2 local) const { return origin + scale * local; }
    // x, y, w, h in pixels, origin bottom-left.
    glm::vec4 screen_rect() const;
};

// The frame of a root canvas (null: a canvas with default settings) on a screen.
Frame canvas_frame(const Canvas* canvas, glm::vec2 screen);
// The frame of `node` below a parent laid out at `parent`: its Rect's layout, or, for a
// node without one, the group frame.
Frame child_frame(const Frame& parent, SceneNode& node);
// A node without a Rect groups its children: the parent's rectangle, moved and scaled by
// the node's own transform.
Frame group_frame(const Frame& parent, const SceneNode& node);
// Lays out the chain from the node's outermost canvas (or the screen) down to the node.
Frame frame_of(SceneNode& node, glm::vec2 screen);
// The canvas that roots the node's widget tree, or null.
Canvas* root_canvas_of(const SceneNode& node);

inline bool rect_contains(const glm::vec4& r, glm::vec2 p) {
    return p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w;
}

}  // namespace ui

class Rect : public NodeScript {
    ENGINE_SCRIPT(Rect)
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};

    // Pixels x, y, w, h with the origin at the bottom-left, for the current screen size.
    glm::vec4 screen_rect() const;
    // A touch at `point` (pixels, bottom-left origin) lies on this widget's screen area.
    bool contains_screen_point(glm::vec2 point) const;
    // The widget's size in reference pixels (before node scales).
    glm::vec2 rect_size() const;

    // Lays the widget out below `parent` and brings the node's local position in line.
    ui::Frame layout(const ui::Frame& parent);

  private:
    glm::vec3 written_{0};  // the local position the layout last gave the node
    bool synced_ = false;
};

}  // namespace engine
