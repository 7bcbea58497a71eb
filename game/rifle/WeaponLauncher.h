#pragma once
// One launcher of the player rig's launcher weapons: fires with its own rate, magazine,
// reload, spread, muzzle flash and spent shells, optionally locks on to a target, and, as a
// rocket launcher, draws on the level's rocket allowance.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/node.h"

namespace engine {
class AudioSource;
}

namespace game {

class InGameGUI;

class WeaponLauncher : public engine::NodeScript {
    ENGINE_SCRIPT(WeaponLauncher)
  public:
    engine::NodeRef Owner;
    engine::NodeRef Target;
    std::vector<std::string> TargetTag{"Enemy"};
    bool RigidbodyProjectile = false;
    glm::vec3 TorqueSpeedAxis{0};
    engine::NodeRef TorqueObject;
    std::vector<engine::NodeRef> MissileOuter;
    engine::TemplateRef Missile;
    float FireRate = 0.1f;
    float Spread = 1;
    float ForceShoot = 8000;
    int NumBullet = 1;
    int Ammo = 10;
    int AmmoMax = 10;
    bool InfinityAmmo = false;
    float ReloadTime = 1;
    bool ShowHUD = true;
    engine::PictureRef TargetLockOnTexture;
    engine::PictureRef TargetLockedTexture;
    float DistanceLock = 200;
    float TimeToLock = 2;
    float AimDirection = 0.8f;
    bool Seeker = false;
    engine::TemplateRef Shell;
    std::vector<engine::NodeRef> ShellOuter;
    float ShellLifeTime = 4;
    int ShellOutForce = 300;
    engine::TemplateRef Muzzle;
    float MuzzleLifeTime = 0.02f;
    std::vector<engine::ClipRef> SoundGun;
    engine::ClipRef SoundReloading;
    engine::ClipRef SoundReloaded;
    // The dry click of a rocket launcher whose rockets are spent, at most once per shot's time.
    engine::ClipRef SoundEmpty;
    bool is_rocket_launcher = false;
    engine::TemplateRef player_bullet;

    // Run-time state.
    float timetolockcount = 0;
    float nextFireTime = 0;
    engine::NodeRef target;
    glm::vec3 torqueTemp{0};
    float reloadTimeTemp = 0;
    bool Reloading = false;
    float ReloadingProcess = 0;
    int rockets_remaining = 0;
    engine::ScriptRef<engine::AudioSource> audio;
    engine::ScriptRef<InGameGUI> gui_script;
    float screen_width_mid = 0, screen_height_mid = 0;
    int muzzle_waiter = 0, shell_waiter = 0, currentOuter = 0;

    void Shoot();
    void increase_rockets(int n) { rockets_remaining += n; }
    void Unlock();

  protected:
    void on_start() override;
    void on_update() override;

  private:
    void spawn_projectiles(const glm::vec3& at, const glm::quat& rotation);
    void eject_shell();
    void play(const engine::ClipRef& clip);
    void lock_on();
    void reload();
    void make_markers();
    void draw_markers();

    engine::NodeRef aimed_;  // the candidate in the cone, while the lock timer runs
    engine::NodeRef lock_on_marker_, locked_marker_;
};

}  // namespace game
