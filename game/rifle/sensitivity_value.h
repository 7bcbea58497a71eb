#pragma once
// The look-sensitivity slider of the settings: slider values 0 to 1 stand for factors 0 to
// 2, stored under "sen_value" and handed to the touch look's shared `sensitivity`.
#include "engine/core/node.h"

namespace engine {
class Slider;
}

namespace game {

class sensitivity_value : public engine::NodeScript {
    ENGINE_SCRIPT(sensitivity_value)
  public:
    engine::ScriptRef<engine::Slider> sen_slider;

    // Bound to the slider's value change: stores the factor (at least 0.1) and reloads.
    void on_slider_change();
    void load_sensitivity();

  protected:
    void on_enable() override;
    void on_start() override;
};

}  // namespace game
