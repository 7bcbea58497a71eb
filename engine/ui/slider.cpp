/*
 * Keeps a number within its limits and shows it by moving the x anchors of the fill and handle,
 * which the next layout turns into positions. Touches run the other way: drag_to maps a screen
 * point to a value and passes it to set_value, which stores it, refreshes the widgets and then
 * notifies.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/rect.h"

namespace engine {

float Slider::fit(float v) const {
    // The limits may be given in reverse, while std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalized_value() const {
    // Equal limits would divide by zero. Reversed ones work: from 10 to 0, the value 2.5 gives
    // 0.75.
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::set_value_without_notify(float v) {
    value = fit(v);
    refresh();
}

void Slider::set_value(float v) {
    const float before = value;
    set_value_without_notify(v);
    // Compared after fitting, so a drag within the same whole number notifies nobody.
    if (value == before) return;
    // The copy gives listeners the same number as the bindings, even if a binding changes the
    // field.
    const float now = value;
    ui::run_bindings(onValueChanged, Value{now}, node().path());
    listeners_.invoke(now);
}

float Slider::value_at(glm::vec2 point) const {
    SceneNode* area = &node();
    if (SceneNode* h = handleRect.get(); h && h->parent()) {
        area = h->parent();
    } else if (SceneNode* f = fillRect.get(); f && f->parent()) {
        area = f->parent();
    }
    const glm::vec4 r = ui::frame_of(*area, input().screen_size()).screen_rect();
    // A rect at x 100, 200 wide, touched at 150 gives 0.25; one without width gives 0.
    const float t = r.z > 0 ? std::clamp((point.x - r.x) / r.z, 0.0f, 1.0f) : 0.0f;
    return fit(minValue + (maxValue - minValue) * t);
}

void Slider::drag_to(glm::vec2 point) {
    if (!is_active_and_enabled() || !interactable) return;
    set_value(value_at(point));
}

void Slider::refresh() {
    const float t = normalized_value();
    if (SceneNode* f = fillRect.get()) {
        if (Rect* r = f->get_script<Rect>()) {
            r->anchorMin.x = 0;
            r->anchorMax.x = t;
        }
    }
    if (SceneNode* h = handleRect.get()) {
        if (Rect* r = h->get_script<Rect>()) r->anchorMin.x = r->anchorMax.x = t;
    }
}

void Slider::on_create() {
    // Fits the starting value without notifying.
    set_value_without_notify(value);
}

void Slider::on_enable() {
    refresh();
}

ENGINE_REGISTER(Slider, NodeScript) {
    r.field("minValue", &Slider::minValue);
    r.field("maxValue", &Slider::maxValue);
    r.field("value", &Slider::value);
    r.field("wholeNumbers", &Slider::wholeNumbers);
    r.field("interactable", &Slider::interactable);
    r.field("wheelStep", &Slider::wheelStep);
    r.field("fillRect", &Slider::fillRect);
    r.field("handleRect", &Slider::handleRect);
    r.field("onValueChanged", &Slider::onValueChanged);
    r.method<&Slider::set_value>("set_value");
    r.method<&Slider::normalized_value>("normalized_value");
}

}  // namespace engine
