#pragma once
// The rifle holder on the player rig: holds the rig's rifles, keeps the one chosen in the
// weapon shop active and passes Shoot and Zoom on to it.
#include <vector>

#include "engine/core/node.h"

namespace engine {
class Camera;
}

namespace game {

class Gun;

class GunHanddle : public engine::NodeScript {
    ENGINE_SCRIPT(GunHanddle)
  public:
    engine::ScriptRef<engine::Camera> FPScamera;  // the view camera
    // Indexed by rifle number as the shop counts them; filled from the descendants when empty.
    std::vector<engine::ScriptRef<Gun>> Guns;
    int GunIndex = 0;
    engine::ScriptRef<Gun> CurrentGun;

    void Shoot();
    void Zoom();
    // Only while the view camera is enabled: deactivates every rifle, then activates the one
    // at `index` when there is one.
    void SwitchGun(int index);
    // Bound to buttons.
    void SwitchGun_next();
    void Reload();
    void HoldBreath(int noiseMult);

  protected:
    void on_start() override;
};

}  // namespace game
