#pragma once
// Touch look, on the node tagged "Player": one finger dragged anywhere but on the scope's
// zoom slider turns the view, finer through a narrow scope (degrees per pixel follow the
// main camera's field of view) and scaled by the player's sensitivity setting. A slow random
// drift keeps the crosshair moving; the rifle's stability stat damps it. When play starts
// the view first swings to the level's start yaw, then touch control takes over inside the
// level's yaw limits and the rig's pitch limits. Acts only while the level is being played.
#include "engine/core/node.h"

namespace engine {
class Rect;
}

namespace game {

class InGameGUI;

class MouseLook : public engine::NodeScript {
    ENGINE_SCRIPT(MouseLook)
  public:
    enum RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    // The player's look factor; the settings slider sets it (0 to 2).
    static inline float sensitivity = 1;

    RotationAxes axes = MouseXAndY;  // touch look acts only with both axes
    float sensitivityX = 15;         // degrees per pixel; overwritten on every move
    float sensitivityY = 15;
    float minimumX = -360;
    float maximumX = 360;
    float minimumY = -60;  // the designer's pitch values become the pitch limits
    float maximumY = 60;
    float rotationX = 0;  // smoothed yaw and pitch
    float rotationY = 0;
    float rotationXtemp = 0;  // what the smoothing moves toward
    float rotationYtemp = 0;
    float noiseX = 0.1f;  // drift strength, set at start-up
    float noiseY = 0.1f;
    float noisedeltaX = 0;
    float noisedeltaY = 0;
    bool is_flag_ignore_limit = false;  // set once the opening swing is over
    float start_x_rot_value = 35;
    float x_min_limit = 0;
    float x_max_limit = 0;
    float y_min_limit = 0;
    float y_max_limit = 0;
    engine::NodeRef slider_obj;
    engine::ScriptRef<engine::Rect> slider_tex;
    engine::ScriptRef<InGameGUI> level_controller;

    // Drift strength for a level and a rifle stability stat (1 strongest, 5 none); none on
    // level 1.
    static float noise_x_for(int level, int stability);
    static float noise_y_for(int level, int stability);

  protected:
    void on_create() override;
    void on_enable() override;
    void on_start() override;
    void on_physics_step() override;

  private:
    void opening_swing();
    void touch_control();
    void drift();
    void smooth_and_clamp();
    void turn_toward(float pitch, float yaw, float fraction);
};
ENGINE_ENUM_NAMES(MouseLook::RotationAxes, "MouseXAndY", "MouseX", "MouseY");

}  // namespace game
