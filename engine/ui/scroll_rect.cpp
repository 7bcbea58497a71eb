#include "engine/ui/scroll_rect.h"

#include "engine/input/input.h"
#include "engine/ui/rect.h"

namespace engine {
namespace {

// The shift (pixels) that brings [c0, c1] back over [v0, v1] along one axis.
float cover_shift(float c0, float c1, float v0, float v1) {
    if (c0 > v0) return v0 - c0;
    if (c1 < v1) return v1 - c1;
    return 0;
}

}  // namespace

glm::vec4 ScrollRect::viewport_rect() const {
    SceneNode* v = viewport.get();
    return ui::frame_of(v ? *v : node(), input().screen_size()).screen_rect();
}

void ScrollRect::begin_drag() {
    if (SceneNode* c = content.get()) {
        if (Rect* r = c->get_script<Rect>()) {
            ui::frame_of(*c, input().screen_size());  // takes a move a script made since
            drag_start_ = r->anchoredPosition;
        }
    }
    ui::run_bindings(onBeginDrag, Value{}, node().path());
}

void ScrollRect::drag_by(glm::vec2 travel) {
    place(drag_start_, travel);
}

void ScrollRect::scroll_by(glm::vec2 pixels) {
    SceneNode* c = content.get();
    Rect* r = c ? c->get_script<Rect>() : nullptr;
    if (!r) return;
    ui::frame_of(*c, input().screen_size());
    place(r->anchoredPosition, pixels);
}

void ScrollRect::place(glm::vec2 from, glm::vec2 pixels) {
    SceneNode* c = content.get();
    Rect* r = c ? c->get_script<Rect>() : nullptr;
    if (!r) return;
    const glm::vec2 screen = input().screen_size();
    const glm::vec4 view = viewport_rect();
    // Content units are its parent's; the parent's scale turns pixels into them.
    const glm::vec2 unit = c->parent() ? ui::frame_of(*c->parent(), screen).scale : glm::vec2(1);
    r->anchoredPosition = from;
    glm::vec4 now = ui::frame_of(*c, screen).screen_rect();
    glm::vec2 shift(horizontal && now.z > view.z ? pixels.x : 0,
                    vertical && now.w > view.w ? pixels.y : 0);
    now.x += shift.x;
    now.y += shift.y;
    if (horizontal && now.z > view.z)
        shift.x += cover_shift(now.x, now.x + now.z, view.x, view.x + view.z);
    if (vertical && now.w > view.w)
        shift.y += cover_shift(now.y, now.y + now.w, view.y, view.y + view.w);
    if (unit.x != 0 && unit.y != 0) r->anchoredPosition = from + shift / unit;
    ui::frame_of(*c, screen);  // the node's position follows now, for scripts that read it
}

ENGINE_REGISTER(ScrollRect, NodeScript) {
    r.field("content", &ScrollRect::content);
    r.field("viewport", &ScrollRect::viewport);
    r.field("horizontal", &ScrollRect::horizontal);
    r.field("vertical", &ScrollRect::vertical);
    r.field("onBeginDrag", &ScrollRect::onBeginDrag);
}

}  // namespace engine
