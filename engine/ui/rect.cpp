/*
 * Turns anchors, pivots and node transforms into frames, which map a node's local units to screen
 * pixels. frame_of climbs from a node to its outermost canvas, then lays the chain out downwards,
 * each frame serving as parent of the next. Rect::layout also writes the node's local position and
 * remembers it, so that a later move by a script can be told from its own write. Queries such as
 * screen_rect therefore are not passive: they lay out the chain above the widget as well.
 */
#include "engine/ui/rect.h"

#include <cstdint>
#include <glm/common.hpp>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace ui {
namespace {

glm::vec2 xy(const glm::vec3& v) {
    return {v.x, v.y};
}

// Gives the canvas node the transform of the layout: centre of the screen, scale factor.
void place_canvas_node(SceneNode& node, glm::vec2 screen, float s) {
    Transform& t = node.transform();
    const glm::vec3 centre(screen * 0.5f, 0);
    // A root's position is compared exactly; below a parent the world position is computed through
    // the parent's transform, so the tolerance keeps rounding from causing a new write at each
    // layout.
    if (!node.parent()) {
        if (t.local_position() != centre) t.set_local_position(centre);
    } else if (glm::any(glm::greaterThan(glm::abs(t.position() - centre), glm::vec3(1e-3f)))) {
        t.set_position(centre);
    }
    if (t.local_scale() != glm::vec3(s)) t.set_local_scale(glm::vec3(s));
}

}  // namespace

glm::vec4 Frame::screen_rect() const {
    // Sorting the corners keeps width and height non-negative under a negative scale: origin 100,
    // scale -2, min -10 and size 20 give corners 120 and 80, so x 80 and width 40.
    const glm::vec2 a = to_screen(min), b = to_screen(min + size);
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Frame canvas_frame(const Canvas* canvas, glm::vec2 screen) {
    const float s =
        canvas ? canvas->scale_factor_for(screen) : canvas_scale({1280, 720}, 0.5f, screen);
    Frame f;
    f.origin = screen * 0.5f;
    f.scale = glm::vec2(s);
    // At scale 1.5 a 1920x1080 screen is 1280x720 units, with min (-640, -360) around the centre.
    f.size = screen / s;
    f.min = -f.size * 0.5f;
    if (canvas) place_canvas_node(canvas->node(), screen, s);
    return f;
}

Frame child_frame(const Frame& parent, SceneNode& node) {
    if (Rect* r = node.get_script<Rect>()) return r->layout(parent);
    return group_frame(parent, node);
}

Frame group_frame(const Frame& parent, const SceneNode& node) {
    const Transform& t = node.transform();
    Frame f = parent;
    f.origin = parent.to_screen(xy(t.local_position()));
    f.scale = parent.scale * xy(t.local_scale());
    return f;
}

Canvas* root_canvas_of(const SceneNode& node) {
    Canvas* found = nullptr;
    for (const SceneNode* n = &node; n; n = n->parent())
        if (Canvas* c = n->get_script<Canvas>()) found = c;
    return found;
}

Frame frame_of(SceneNode& node, glm::vec2 screen) {
    std::vector<SceneNode*> chain;  // node first, root last
    // SIZE_MAX stands for no canvas found; a canvas higher up overwrites the index of a nested
    // one.
    size_t top = SIZE_MAX;          // index of the outermost canvas
    for (SceneNode* n = &node; n; n = n->parent()) {
        if (n->get_script<Canvas>()) top = chain.size();
        chain.push_back(n);
    }
    if (top == SIZE_MAX) {
        Frame f = canvas_frame(nullptr, screen);
        for (size_t i = chain.size(); i-- > 0;) f = child_frame(f, *chain[i]);
        return f;
    }
    Frame f = canvas_frame(chain[top]->get_script<Canvas>(), screen);
    // Starts just below the canvas, whose frame is already made; nodes above it do not affect the
    // result.
    for (size_t i = top; i-- > 0;) f = child_frame(f, *chain[i]);
    return f;
}

}  // namespace ui

ui::Frame Rect::layout(const ui::Frame& parent) {
    // Along one axis, a parent from -100 to 100 with anchors 0.25 and 0.75 gives a box from -50 to
    // 50. A sizeDelta of 20 makes the size 120, and pivot 0.5 puts ref at 0.
    const glm::vec2 a_min = parent.min + anchorMin * parent.size;
    const glm::vec2 a_max = parent.min + anchorMax * parent.size;
    const glm::vec2 size = a_max - a_min + sizeDelta;
    const glm::vec2 ref = glm::mix(a_min, a_max, pivot);

    Transform& t = node().transform();
    const glm::vec3 lp = t.local_position();
    // A script moved the node since the last layout: the move becomes the new position.
    if (synced_ && lp != written_) anchoredPosition = glm::vec2(lp.x, lp.y) - ref;
    // The depth is kept as the node has it; layout decides x and y alone.
    const glm::vec3 target(ref + anchoredPosition, lp.z);
    if (target != lp) t.set_local_position(target);
    written_ = target;
    synced_ = true;

    ui::Frame f;
    f.origin = parent.to_screen(ref + anchoredPosition);
    const glm::vec3 ls = t.local_scale();
    f.scale = parent.scale * glm::vec2(ls.x, ls.y);
    // Local zero is the pivot, so the node's scale grows the widget about it.
    f.min = -pivot * size;
    f.size = size;
    return f;
}

glm::vec4 Rect::screen_rect() const {
    return ui::frame_of(node(), input().screen_size()).screen_rect();
}

bool Rect::contains_screen_point(glm::vec2 point) const {
    return ui::rect_contains(screen_rect(), point);
}

glm::vec2 Rect::rect_size() const {
    return ui::frame_of(node(), input().screen_size()).size;
}

ENGINE_REGISTER(Rect, NodeScript) {
    r.field("anchorMin", &Rect::anchorMin);
    r.field("anchorMax", &Rect::anchorMax);
    r.field("pivot", &Rect::pivot);
    r.field("anchoredPosition", &Rect::anchoredPosition);
    r.field("sizeDelta", &Rect::sizeDelta);
    r.method<&Rect::screen_rect>("screen_rect");
}

}  // namespace engine
