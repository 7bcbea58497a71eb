#pragma once
// Wind manager, on the node tagged "WindManager": in a windy environment it asks the rifle
// for one wind per level, just after the level starts, and hands the wind's direction angle
// and strength to the level controller's wind display. The shot itself ignores the wind.
#include "engine/core/node.h"

namespace game {

class InGameGUI;

class WindManager : public engine::NodeScript {
    ENGINE_SCRIPT(WindManager)
  public:
    float min_wind_x = 0;
    float max_wind_x = 0;
    float min_wind_y = 0;
    float max_wind_y = 0;
    float windIntensity = 0;  // last strength, 0..1
    bool isWind = false;      // copy of the environment's is_wind
    engine::ScriptRef<InGameGUI> level_controller;

    // Waits one frame, then asks the rifle (node tagged "gun") for the wind.
    engine::Task updatewindcall();
    // Shows the wind pair (x, y) as a signed angle from straight up and a strength. Two
    // values, so a direct call from the rifle rather than a message.
    void WindUpdate(float x_val, float y_val);

    // Unsigned angle in degrees between up (0, 1) and (x, y); 0 for (0, 0).
    static float wind_angle(float x, float y);
    // The angle the display gets: negative when the wind blows toward positive x.
    static float display_angle(float x, float y) {
        return x > 0 ? -wind_angle(x, y) : wind_angle(x, y);
    }

  protected:
    void on_start() override;
};

}  // namespace game
