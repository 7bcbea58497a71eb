#pragma once
// The launcher weapons of the player rig: shows the current weapon model, fires its launcher
// from the on-screen fire control (or the F key), switches weapons on G, and raises the level
// controller's red crosshair while an enemy is under the screen centre.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/node.h"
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

  protected:
    void on_start() override;
    void on_update() override;

  private:
    void show_model(int index, bool shown);
    void switch_weapon();
};

}  // namespace game
