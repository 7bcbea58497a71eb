#pragma once
// The projectile damage component, on every projectile template: hurts what the projectile
// touches (or, when explosive, what lies in its blast), ends the projectile, shows its
// explosion on request and warns every soldier of a strong hit.
//
// Contact order matters: a touch first hurts and ends, then alarms an "Enemy" volume, then
// stops at a "building_blocker", and last, for damage above 80, tells all soldiers where.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/node.h"

namespace game {

class Damage : public engine::NodeScript {
    ENGINE_SCRIPT(Damage)
  public:
    static constexpr int kStrongHit = 80;  // damage above this alarms every soldier
    static constexpr double kEffectLife = 3;
    static constexpr float kUpwardsModifier = 3;

    engine::TemplateRef Effect;
    engine::NodeRef Owner;
    int damage = 20;  // the field "Damage"
    std::vector<std::string> TargetTag{"Enemy"};
    bool Explosive = false;
    float ExplosionRadius = 20;
    float ExplosionForce = 1000;
    bool HitedActive = true;
    float TimeActive = 0;
    float timetemp = 0;

    // "Active": ends the projectile, with its blast when explosive.
    void Active();
    void show_explosion();

  protected:
    void on_create() override;
    void on_update() override;
    void on_contact_enter(engine::SceneNode& other) override;
    // Projectiles that a mover flies rather than physics meet bodies as trigger overlaps.
    void on_trigger_enter(engine::SceneNode& other) override { on_contact_enter(other); }

  private:
    void explode();
    engine::SceneNode* soldier_taking(engine::SceneNode& other) const;
    bool ended_ = false;              // one end per projectile, however many contacts follow
    const void* struck_ = nullptr;    // the soldier's body it struck, which its blast spares
    engine::NodeRef struck_soldier_;  // and that soldier, spared the warning of a strong hit
};

}  // namespace game
