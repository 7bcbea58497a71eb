/*
 * Keeps the settings slider, the stored factor and MouseLook::sensitivity in step. A change by the
 * player is stored first and then loaded back, so the slider and the look both follow the stored
 * value; enabling and starting run the same load.
 */
#include "game/rifle/sensitivity_value.h"

#include <algorithm>

#include "engine/prefs/pref_store.h"
#include "engine/ui/slider.h"
#include "game/core/names.h"
#include "game/rifle/MouseLook.h"

namespace game {

void sensitivity_value::on_enable() {
    load_sensitivity();
}
void sensitivity_value::on_start() {
    load_sensitivity();
}

void sensitivity_value::load_sensitivity() {
    engine::Slider* slider = sen_slider.get();
    // The slider's middle stands for factor 1, which is also what gets stored when no value exists
    // yet.
    float shown = 0.5f;
    if (engine::prefs().has(keys::sen_value))
        shown = engine::prefs().get(keys::sen_value) * 0.5f;
    else
        engine::prefs().set(keys::sen_value, 1.0f);
    // Loading is not a change by the player, so the slider's bindings stay quiet.
    if (slider) {
        slider->set_value_without_notify(shown);
        // The value is read back so that the look uses what the slider actually holds after the
        // set.
        shown = slider->value;
    }
    MouseLook::sensitivity = shown * 2;
}

void sensitivity_value::on_slider_change() {
    const engine::Slider* slider = sen_slider.get();
    const float value = slider ? slider->value : 0.5f;
    // A slider at 0 stores 0.1 rather than 0, and the reload then moves the slider to 0.05.
    engine::prefs().set(keys::sen_value, std::clamp(value * 2, 0.1f, 2.0f));
    load_sensitivity();
}

}  // namespace game

using game::sensitivity_value;
ENGINE_REGISTER(sensitivity_value, engine::NodeScript) {
    r.field("sen_slider", &sensitivity_value::sen_slider);
    r.method<&sensitivity_value::on_slider_change>("on_slider_change");
    r.method<&sensitivity_value::load_sensitivity>("load_sensitivity");
}
