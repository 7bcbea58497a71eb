#pragma once
// The launcher weapons of the player rig: shows the current weapon model, fires its launcher
// from the on-screen fire control (or the F key), switches weapons from the on-screen switch
// control (the node named "change_weapon", tapped) or on G, and raises the level controller's
// red crosshair while an enemy is under the screen centre. The fire control shows the rockets
// left while the rocket launcher is current, and its "No rockets" label once they are spent.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"

namespace game {

class InGameGUI;

class WeaponController : public engine::NodeScript {
    ENGINE_SCRIPT(WeaponController)
  public:
    std::vector<engine::NodeRef> weapon_models;
    std::vector<engine::NodeRef> WeaponLists;
    int CurrentWeapon = 0;
    engine::ScriptRef<engine::Image> fire_btn;
    engine::ScriptRef<engine::Image> change_weapon;
    std::vector<engine::PictureRef> change_btn_texs;
    engine::ScriptRef<InGameGUI> gui_script;
    bool delay_in_start = false;
    bool play_anim = false;
    float screen_width_mid = 0, screen_height_mid = 0;
    glm::vec3 raycasting_screen_vector{0};

    void LaunchWeapon() { LaunchWeapon(CurrentWeapon); }
    void LaunchWeapon(int index);
    void finish_delay() { delay_in_start = false; }

    // The switch control's tap: the G key's switch, while the level is being played.
    void switch_pressed();

  protected:
    void on_start() override;
    void on_update() override;
    void on_destroy() override;

  private:
    void show_model(int index, bool shown);
    void switch_weapon();
    void show_fire_state();

    engine::ScriptRef<engine::Button> switch_button_;
    engine::Button::ListenerId switch_listener_{};
    // Parts of the fire control, found by name under it; any may be missing.
    engine::ScriptRef<engine::Text> launch_label_, rockets_text_;
    engine::NodeRef no_rockets_label_;
    glm::vec4 fire_colour_{1};
};

}  // namespace game
