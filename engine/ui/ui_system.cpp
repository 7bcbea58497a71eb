/*
 * Lays out the live canvases in draw order and hands their widgets to a visitor; drawing, hit
 * tests and key handling share this walk, so what is drawn last is also what a touch or key
 * reaches first. frame_input turns touches into captures: begin picks the nodes that will handle
 * the press and the drag, move drives a slider or scroll view, and end presses the button or
 * dropdown if the finger is still over it. Keys and the wheel follow once the touches are done.
 * World text bypasses the canvases and is gathered straight from the world.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <set>
#include <string>

#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace engine {
namespace {

constexpr float kLineHeight = 1.2f;  // of the font size

// Gives the node's first enabled script of type T or a type derived from it, or null.
template <class T>
T* live(const SceneNode& n) {
    for (const auto& s : n.script_slots())
        if (s->is_active_and_enabled() && s->type().is_a(T::static_type()))
            return static_cast<T*>(s.get());
    return nullptr;
}

// The widget components of one node, found in one pass over its scripts.
struct Parts {
    Rect* rect = nullptr;  // enabled or not: layout does not depend on it
    Slider* slider = nullptr;
    Dropdown* dropdown = nullptr;
    ScrollRect* scroll = nullptr;
    bool target = false;    // a live hit target
    bool graphics = false;  // a live Image, RawImage or Text
};

Parts parts_of(const SceneNode& n) {
    Parts p;
    for (const auto& slot : n.script_slots()) {
        NodeScript* s = slot.get();
        // Destroyed scripts can still sit in the slots, and the Rect test below does not ask
        // whether a script is enabled, so they are dropped here first.
        if (s->destroyed()) continue;
        const TypeInfo& t = s->type();
        if (t.is_a(Rect::static_type())) {
            // The first script of a kind wins; later ones on the same node are ignored.
            if (!p.rect) p.rect = static_cast<Rect*>(s);
            continue;
        }
        if (!s->is_active_and_enabled()) continue;
        if (t.is_a(Image::static_type())) {
            p.graphics = true;
            // An Image makes its node a hit target by choice of raycastTarget. A Text or RawImage
            // does not, so a touch on a plain label falls through to what lies behind it.
            p.target = p.target || static_cast<Image*>(s)->raycastTarget;
        } else if (t.is_a(Text::static_type()) || t.is_a(RawImage::static_type())) {
            p.graphics = true;
        } else if (t.is_a(Button::static_type())) {
            p.target = true;
        } else if (t.is_a(Slider::static_type())) {
            if (!p.slider) p.slider = static_cast<Slider*>(s);
            p.target = true;
        } else if (t.is_a(Dropdown::static_type())) {
            if (!p.dropdown) p.dropdown = static_cast<Dropdown*>(s);
            p.target = true;
        } else if (t.is_a(ScrollRect::static_type())) {
            if (!p.scroll) p.scroll = static_cast<ScrollRect*>(s);
            p.target = true;
        }
    }
    return p;
}

// The visible area handed down the tree, in pixels from the bottom-left. While `on` is false
// nothing is cut off.
struct Clip {
    bool on = false;
    glm::vec4 rect{0};

    Clip within(const glm::vec4& r) const {
        if (!on) return {true, r};
        const glm::vec2 lo = glm::max(glm::vec2(rect.x, rect.y), glm::vec2(r.x, r.y));
        const glm::vec2 hi =
            glm::min(glm::vec2(rect.x + rect.z, rect.y + rect.w), glm::vec2(r.x + r.z, r.y + r.w));
        // Nested scroll views intersect. If they do not meet, say x 0 to 100 against 150 to 200,
        // the width would be -50 and is held at 0; the result stays on and contains no point.
        return {true, {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)}};
    }
    bool shows(glm::vec2 p) const { return !on || ui::rect_contains(rect, p); }
    bool overlaps(const glm::vec4& r) const {
        return !on || (r.x < rect.x + rect.z && rect.x < r.x + r.z && r.y < rect.y + rect.w &&
                       rect.y < r.y + r.w);
    }
};

// Visits a node before its children and earlier siblings before later ones, so a later visit lies
// on top. The parts and frame come from the caller, because the child's Rect had to be found and
// laid out before the recursion anyway.
template <class Visit>
void walk(SceneNode& n, const Parts& parts, const ui::Frame& f, const Clip& clip, glm::vec2 screen,
          Visit& visit) {
    // Widgets that show their value in child widgets update them before those are laid out.
    if (parts.slider) parts.slider->refresh();
    if (parts.dropdown) parts.dropdown->refresh();
    visit(n, parts, f, clip);
    // A scroll view is itself visited with the outer clip; its viewport limits the children alone.
    Clip inner = clip;
    if (parts.scroll) {
        SceneNode* v = parts.scroll->viewport.get();
        inner = clip.within(v ? ui::frame_of(*v, screen).screen_rect() : f.screen_rect());
    }
    for (SceneNode* child : n.children()) {
        // An inactive node takes its whole subtree out of drawing and input.
        if (!child->active_in_hierarchy()) continue;
        const Parts cp = parts_of(*child);
        const ui::Frame cf = cp.rect ? cp.rect->layout(f) : ui::group_frame(f, *child);
        walk(*child, cp, cf, inner, screen, visit);
    }
}

// Every live widget node of every live root canvas, in draw order.
template <class Visit>
void walk_canvases(glm::vec2 screen, Visit visit) {
    if (!World::exists()) return;
    std::vector<Canvas*> roots;
    // A canvas nested in another is not a root: the walk of the outermost one reaches its widgets,
    // and listing it here would visit them twice.
    for (Canvas* c : world().find_scripts<Canvas>())
        if (c->is_active_and_enabled() && ui::root_canvas_of(c->node()) == c) roots.push_back(c);
    // The stable sort keeps canvases of equal sortOrder in the order the world gave them, so their
    // overlap does not flicker between frames.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* c : roots)
        walk(c->node(), parts_of(c->node()), ui::canvas_frame(c, screen), Clip{}, screen, visit);
}

// The widget at or above `n` that handles clicks, and the one that handles drags.
void handlers(SceneNode* n, NodeRef& press, NodeRef& drag) {
    // The two searches are independent: a button inside a scroll view yields the button for the
    // press and the scroll view for the drag. The nearest handler wins because a filled ref is not
    // replaced, so callers must pass empty refs. Whether it is interactable is not asked here; a
    // button that is not still takes the press from those above it.
    for (; n; n = n->parent()) {
        if (!press && (live<Button>(*n) || live<Dropdown>(*n))) press = n;
        if (!drag && (live<Slider>(*n) || live<ScrollRect>(*n))) drag = n;
    }
}

ui::TextAlign horizontal_of(TextAlignment a) {
    // Alignments are read as rows of three, left to right: 5 gives column 2, right, and collect_ui
    // takes row 1, middle, from the same number.
    switch (static_cast<int>(a) % 3) {
        case 1:
            return ui::TextAlign::Center;
        case 2:
            return ui::TextAlign::Right;
        default:
            return ui::TextAlign::Left;
    }
}

}  // namespace

// Finds the topmost target, which need not handle anything itself: a plain Image with
// raycastTarget covers a button behind it, since handlers looks only at the ancestors of the hit
// node.
SceneNode* UiSystem::hit_test(glm::vec2 point) const {
    SceneNode* top = nullptr;
    walk_canvases(input().screen_size(),
                  [&](SceneNode& n, const Parts& parts, const ui::Frame& f, const Clip& clip) {
                      if (!parts.target) return;
                      // Each later hit replaces the earlier one, leaving the last drawn.
                      if (clip.shows(point) && ui::rect_contains(f.screen_rect(), point)) top = &n;
                  });
    return top;
}

void UiSystem::collect_ui(std::vector<ui::DrawItem>& out, glm::vec2 screen) const {
    walk_canvases(screen, [&](SceneNode& n, const Parts& parts, const ui::Frame& f,
                              const Clip& clip) {
        if (!parts.graphics) return;
        // Scaled to nothing shows nothing, whatever the font's smallest size.
        if (f.scale.x == 0 || f.scale.y == 0) return;
        const glm::vec4 r = f.screen_rect();
        if (!clip.overlaps(r)) return;
        // The renderer's rectangles start at the top of the window.
        auto flipped = [&](const glm::vec4& b) {
            // The top edge becomes the new y: on a screen 720 high, a rect at y 100 with height 50
            // moves to 570.
            return glm::vec4(b.x, screen.y - (b.y + b.w), b.z, b.w);
        };
        // A node with several graphics yields one item for each that shows, in slot order.
        for (const auto& s : n.script_slots()) {
            if (!s->is_active_and_enabled()) continue;
            const TypeInfo& t = s->type();
            ui::DrawItem item;
            if (t.is_a(Image::static_type())) {
                const auto& img = static_cast<const Image&>(*s);
                item.color = img.color;
                item.texture = img.picture.name;
                item.fill = img.fillMethod == FillMethod::Horizontal  ? ui::FillMode::Horizontal
                            : img.fillMethod == FillMethod::Radial360 ? ui::FillMode::Radial
                                                                      : ui::FillMode::None;
                item.fill_amount =
                    item.fill == ui::FillMode::None ? 1 : std::clamp(img.fillAmount, 0.0f, 1.0f);
                // An empty fill has nothing to draw, so no item is made.
                if (item.fill != ui::FillMode::None && item.fill_amount <= 0) continue;
                item.rect = flipped(r);
            } else if (t.is_a(RawImage::static_type())) {
                const auto& img = static_cast<const RawImage&>(*s);
                item.color = img.color;
                item.texture = img.picture.name;
                item.rect = flipped(r);
            } else if (t.is_a(Text::static_type())) {
                const auto& txt = static_cast<const Text&>(*s);
                if (txt.text.empty()) continue;
                item.kind = ui::DrawItem::Kind::Text;
                item.color = txt.color;
                item.text = txt.text;
                // Fonts follow the vertical scale, so a node stretched sideways keeps its text
                // size.
                item.font_px = static_cast<float>(txt.fontSize) * f.scale.y;
                item.align = horizontal_of(txt.alignment);
                item.bold = txt.bold;
                // The renderer centres text in its rect: upper and lower texts get the block
                // of their lines at the top or bottom of the widget.
                const int row = static_cast<int>(txt.alignment) / 3;  // 0 upper, 1 middle, 2 lower
                const float lines =
                    1.0f + static_cast<float>(std::count(txt.text.begin(), txt.text.end(), '\n'));
                // Two lines at 20 pixels make a block 48 high. As upper text in a widget at y 100
                // with height 200 it starts at 252, which puts its top at the widget's top, 300.
                const float block = lines * item.font_px * kLineHeight;
                glm::vec4 b = r;
                if (row != 1) b = {r.x, row == 0 ? r.y + r.w - block : r.y, r.z, block};
                item.rect = flipped(b);
            } else {
                continue;
            }
            if (item.color.w <= 0) continue;
            if (parts.rect) {
                item.rotation = n.transform().local_euler().z;
                // The frame's origin is the pivot on the screen. Being a point, it is flipped
                // without subtracting a height.
                item.pivot = glm::vec2(f.origin.x, screen.y - f.origin.y);
            }
            out.push_back(std::move(item));
        }
    });
}

void UiSystem::collect_world_text(std::vector<ui::WorldTextItem>& out) const {
    if (!World::exists()) return;
    for (WorldText* w : world().find_scripts<WorldText>()) {
        if (!w->is_active_and_enabled() || w->text.empty()) continue;
        out.push_back(
            {w->transform().world_matrix(), w->text, w->size, w->color, w->node().layer()});
    }
}

UiSystem::Capture& UiSystem::begin(int id, glm::vec2 point) {
    // An id may be reused while an old capture still holds it; dropping that one first keeps ids
    // unique, which the lookup in frame_input relies on.
    captures_.erase(std::remove_if(captures_.begin(), captures_.end(),
                                   [&](const Capture& c) { return c.id == id; }),
                    captures_.end());
    Capture c;
    c.id = id;
    c.start = point;
    handlers(hit_test(point), c.press, c.drag);
    if (SceneNode* d = c.drag.get()) {
        if (Slider* s = live<Slider>(*d)) {
            // A slider follows the finger from the first contact, with no threshold, and jumps to
            // the touched place at once.
            c.dragging = true;
            s->drag_to(point);
        }
    }
    captures_.push_back(c);
    // The reference is good until captures_ next gains or loses an entry, so it must not be kept
    // past the handling of this touch.
    return captures_.back();
}

void UiSystem::move(Capture& c, glm::vec2 point) {
    SceneNode* d = c.drag.get();
    if (!d) return;
    if (Slider* s = live<Slider>(*d)) {
        // The flag is set in begin, so a slider that was not live at that moment ignores the rest
        // of the touch.
        if (c.dragging) s->drag_to(point);
    } else if (ScrollRect* sr = live<ScrollRect>(*d)) {
        if (!c.dragging && glm::length(point - c.start) >= kDragThreshold) {
            c.dragging = true;
            // Without its press the capture can no longer click, so scrolling does not set off the
            // button the finger started on.
            c.press = nullptr;
            sr->begin_drag();
        }
        // Passes the travel since the touch began, not since the last frame, because drag_by
        // measures from where the content was at begin_drag.
        if (c.dragging) sr->drag_by(point - c.start);
    }
}

void UiSystem::end(Capture& c, glm::vec2 point) {
    SceneNode* pressed = c.press.get();
    if (!pressed) return;
    NodeRef press, drag;
    // Compares handlers rather than the widgets hit: pressing a button's label and releasing on
    // its icon still clicks, while sliding off it does not.
    handlers(hit_test(point), press, drag);
    if (press.get() != pressed) return;
    if (Button* b = live<Button>(*pressed)) {
        // Asked at release, so a button switched off while held does not fire.
        if (b->interactable) b->press();
    } else if (Dropdown* d = live<Dropdown>(*pressed)) {
        if (d->interactable) d->press();
    }
}

void UiSystem::frame_input() {
    if (!World::exists()) return;
    const std::vector<Touch>& touches = input().touches();
    auto find = [&](int id) -> Capture* {
        for (auto& c : captures_)
            if (c.id == id) return &c;
        return nullptr;
    };
    // Finished ids are gathered and removed after the loop, since a touch may still need its
    // capture while it is being handled.
    std::vector<int> done;
    for (const Touch& t : touches) {
        Capture* c = find(t.id);
        if (t.phase == TouchPhase::Began) {
            begin(t.id, t.position);
            continue;
        }
        if (t.phase == TouchPhase::Canceled) {
            // A canceled touch skips move and end, so it neither drags further nor clicks.
            done.push_back(t.id);
            continue;
        }
        // A touch that began and ended within one frame arrives as ended only: a tap.
        if (!c && t.phase == TouchPhase::Ended) c = &begin(t.id, t.position);
        // A touch whose beginning was never seen has no capture and is ignored until it ends, when
        // it counts as a tap.
        if (!c) continue;
        // Moving before ending lets the last stretch of travel cross the drag threshold and turn a
        // would-be click into a scroll.
        move(*c, t.position);
        if (t.phase == TouchPhase::Ended) {
            end(*c, t.position);
            done.push_back(t.id);
        }
    }
    // Touches that are over, and those the input no longer has.
    captures_.erase(std::remove_if(captures_.begin(), captures_.end(),
                                   [&](const Capture& c) {
                                       if (std::find(done.begin(), done.end(), c.id) != done.end())
                                           return true;
                                       // A touch can vanish without an ended phase; its capture
                                       // goes without a click.
                                       return std::none_of(
                                           touches.begin(), touches.end(),
                                           [&](const Touch& t) { return t.id == c.id; });
                                   }),
                    captures_.end());
    keys_and_wheel();
}

void UiSystem::keys_and_wheel() {
    const Input& in = input();
    const std::set<std::string>& keys = in.keys_down();
    const float wheel = in.wheel();
    // Spares the walk over the canvases in frames with no key or wheel input.
    if (keys.empty() && wheel == 0) return;
    // Topmost first: the last one drawn wins, as it would for a touch.
    std::vector<std::pair<std::string, NodeRef>> clicks;
    NodeRef wheeled;
    walk_canvases(
        in.screen_size(), [&](SceneNode& n, const Parts& parts, const ui::Frame&, const Clip&) {
            if (!parts.target) return;
            if (parts.slider && parts.slider->interactable && parts.slider->wheelStep != 0)
                wheeled = &n;
            Button* b = live<Button>(n);
            if (!b || !b->interactable) return;
            for (const std::string& k : b->keys) {
                if (!keys.count(k)) continue;
                // There is one entry per key, and a button drawn later takes it over. Two buttons
                // on different keys both get their click.
                auto it = std::find_if(clicks.begin(), clicks.end(),
                                       [&](const auto& c) { return c.first == k; });
                if (it == clicks.end())
                    clicks.emplace_back(k, NodeRef(&n));
                else
                    it->second = &n;
            }
        });
    if (wheel != 0)
        if (SceneNode* n = wheeled.get())
            if (Slider* s = live<Slider>(*n)) s->set_value(s->value + wheel * s->wheelStep);
    // One click per button, even when it lists several keys that went down together.
    std::vector<SceneNode*> done;
    for (const auto& [key, ref] : clicks) {
        SceneNode* n = ref.get();
        // An earlier press may have removed this node, which leaves the ref empty.
        if (!n || std::find(done.begin(), done.end(), n) != done.end()) continue;
        done.push_back(n);
        // Looked up again, because an earlier press or the wheel may have disabled the button
        // since the walk.
        if (Button* b = live<Button>(*n))
            if (b->interactable) b->press();
    }
}

UiSystem& ui_system() {
    // Looked up through the current world's services at each call.
    return World::current().services().get<UiSystem>();
}

}  // namespace engine
