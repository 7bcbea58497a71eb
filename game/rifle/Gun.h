#pragma once
// The player's rifle, on the node tagged "gun": a press of Shoot becomes one counted shot.
// A ray through the screen centre decides what was hit: a target gets its points (10 or
// more travel by the slow-motion golden bullet), scenery and empty sky waste the bullet, and
// a physical bullet flies into the scene for soldiers to catch. Between shots a small state
// machine runs cooldown, the bolt action with its spent shell, and the reload. The rifle also
// owns the scope: HUD panels, hidden model, finer look and the field of view.
//
// gunState: 0 ready, 1 cooldown, 2 bolt, 3 reload wanted, 4 reloading.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/node.h"

namespace engine {
class Animation;
class AudioSource;
class Camera;
class FirstPersonController;
class Slider;
}  // namespace engine

namespace game {

class InGameGUI;
class WindManager;

class Gun : public engine::NodeScript {
    ENGINE_SCRIPT(Gun)
  public:
    // The scope is up; shared by every rifle of the rig.
    static inline bool Zooming = false;

    // What a shot did, in the order the rules test it.
    enum class ShotKind { Nothing, Blocker, Golden, Target, Soldier, Other };
    static ShotKind classify(bool hit, bool blocker, bool target, int points, bool soldier = false);
    // Field of view through the scope: 40 less the slider's share of the zoom power, never
    // below 5.
    static float scope_field_of_view(float slider_value, float zoom_threshold);
    static float zoom_power(int zoom_level) { return static_cast<float>(zoom_level) * 5 + 15; }

    // Designer values.
    float FireRate = 0.2f;
    float CooldownTime = 0.8f;
    float BoltTime = 0.35f;  // fraction of the bolt clip at which the shell flies out
    float KickPower = 10;
    float LifeTimeBullet = 5;
    int Clip = 30;  // magazine refills left before a reload
    int ClipSize = 30;
    int AmmoPack = 90;
    int AmmoPackMax = 90;
    bool InfinityAmmo = true;
    bool SemiAuto = false;
    float MouseSensitive = 1;
    float MouseSensitiveZoom = 0.5f;
    bool HideGunWhileZooming = true;
    bool Active = true;
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    std::vector<float> ZoomFOVLists;  // the scope changes the field of view only when set
    engine::TemplateRef Bullets;
    engine::TemplateRef Shell;
    engine::NodeRef ShellSpawn;
    engine::ScriptRef<engine::Camera> NormalCamera;
    engine::ClipRef SoundGunFire;
    engine::ClipRef SoundBoltStart;
    engine::ClipRef SoundBoltEnd;
    engine::ClipRef SoundReloadStart;
    engine::ClipRef SoundReloadEnd;
    engine::NodeRef zoom_panel;
    engine::NodeRef non_zoom_panel;
    engine::ScriptRef<engine::Slider> zoom_slider;
    engine::TemplateRef golden_bullet_obj;
    engine::NodeRef golden_bullet_pos;
    engine::NodeRef clip_size_panel;
    // Effects of a shot: flash and smoke at the muzzle (golden_bullet_pos), a tracer from
    // there to the hit for shots that are not golden, dust where scenery or a blocker is hit.
    engine::TemplateRef MuzzleEffect{"fx_muzzle"};
    engine::TemplateRef TracerEffect{"fx_tracer"};
    engine::TemplateRef ImpactEffect{"fx_dust"};

    // Run-time state.
    int gunState = 0;
    int AmmoIn = 1;  // cartridges in the magazine
    int clip_size_bullets = 1;
    float timefire = 0;
    float cooldowntime = 0;
    bool boltout = false;
    float fovTemp = 60;  // the camera's normal field of view
    float zoom_threshold = 20;
    float screen_width_mid = 640;
    float screen_height_mid = 360;
    int bullet_missed = 0;      // wasted shots this level
    glm::vec3 rotationTemp{0};  // rest pose: local Euler degrees and local position
    glm::vec3 positionTemp{0};
    engine::ScriptRef<InGameGUI> level_controller;
    engine::ScriptRef<WindManager> wind_manager;
    engine::ScriptRef<engine::FirstPersonController> fps_controller;

    void Shoot();
    void Zoom();
    void SetActive(bool active);
    // "UpdateWind": draws this level's wind (calm on levels 1 to 3) for the wind display.
    void UpdateWind();
    void bullet_fired();
    void bullet_wasted();
    // Bound to a scene event: every soldier starts shooting and the voice says so.
    void alarm_enemies();

  protected:
    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_physics_step() override;

  private:
    void run_state(engine::Animation& anim, float now);
    void set_scope_field_of_view();
    void fire_physical_bullet();
    void eject_shell();
    void play_shot_effects(ShotKind kind, const glm::vec3& from, const glm::vec3& to,
                           const glm::vec3& normal);
    void play_sound(const engine::ClipRef& clip);
    engine::Animation* animation() const;
    engine::ScriptRef<engine::AudioSource> audio_;  // on this node, found before the first frame
};

}  // namespace game
