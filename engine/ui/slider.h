#pragma once
// Slider: a value between minValue and maxValue, left to right. A touch on it sets the
// value from the touch's place along its rect and keeps doing so while the finger drags.
// Each change through set_value (or a touch) runs the onValueChanged bindings (a method
// with a parameter gets the value) and the run-time listeners; writing the field `value`
// directly notifies nobody. With a non-zero wheelStep the mouse wheel moves the topmost
// live, interactable such slider by that much per step.
//
// fillRect and handleRect, when set, are nodes with a Rect that show the value: the fill
// stretches from the left to the value, the handle sits at it. The touch area is the
// handle's parent rect (the handle slide area), else the fill's parent, else the slider.
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/binding.h"

namespace engine {

class Slider : public NodeScript {
    ENGINE_SCRIPT(Slider)
  public:
    using ListenerId = ui::Listeners<float>::Id;

    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    float wheelStep = 0;
    NodeRef fillRect;
    NodeRef handleRect;
    std::vector<ButtonBinding> onValueChanged;

    // Clamps (and rounds with wholeNumbers); notifies when the value changed.
    void set_value(float v);
    void set_value_without_notify(float v);
    float normalized_value() const;
    void set_normalized_value(float t) { set_value(minValue + (maxValue - minValue) * t); }

    // The value a touch at `point` (pixels, bottom-left) gives.
    float value_at(glm::vec2 point) const;
    // What a touch on the slider does: nothing unless live and interactable.
    void drag_to(glm::vec2 point);
    // Brings the fill and handle in line with the value (the widget pass does it each frame).
    void refresh();

    ListenerId add_listener(std::function<void(float)> fn) { return listeners_.add(std::move(fn)); }
    bool remove_listener(ListenerId id) { return listeners_.remove(id); }
    void remove_all_listeners() { listeners_.clear(); }

  protected:
    void on_create() override;
    void on_enable() override;

  private:
    float fit(float v) const;
    ui::Listeners<float> listeners_;
};

}  // namespace engine
