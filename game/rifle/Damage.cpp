#include "game/rifle/Damage.h"

#include <unordered_set>

#include "engine/core/scene_file.h"
#include "engine/core/world.h"
#include "engine/physics/components.h"
#include "engine/physics/physics.h"
#include "game/core/names.h"

namespace game {

void Damage::on_create() {
    timetemp = static_cast<float>(engine::game_time().time());
}

void Damage::on_update() {
    if (!HitedActive && engine::game_time().time() >= timetemp + TimeActive) Active();
}

void Damage::Active() {
    if (ended_) return;
    ended_ = true;
    if (Explosive) explode();
    engine::world().destroy(&node());
}

// A blast is seen as well as felt: explosive projectiles show their effect wherever they end.
void Damage::explode() {
    show_explosion();
    const glm::vec3 centre = transform().position();
    std::unordered_set<engine::SceneNode*> hurt;
    std::unordered_set<engine::Rigidbody*> pushed;
    for (engine::Collider* c : engine::overlap_sphere(centre, ExplosionRadius)) {
        engine::SceneNode* n = &c->node();
        if (n == &node() || n->destroyed()) continue;
        if (hurt.insert(n).second)
            engine::world().send(n, msg::damage_is, static_cast<float>(damage),
                                 engine::SendMode::Quiet);
        engine::Rigidbody* rb = n->get_script<engine::Rigidbody>();
        if (rb && pushed.insert(rb).second)
            rb->add_explosion_force(ExplosionForce, centre, ExplosionRadius, kUpwardsModifier);
    }
}

void Damage::show_explosion() {
    if (!Effect) return;
    if (engine::SceneNode* fx =
            engine::instantiate(Effect, transform().position(), transform().rotation()))
        engine::world().destroy(fx, kEffectLife);
}

void Damage::on_contact_enter(engine::SceneNode& other) {
    if (!HitedActive) return;
    engine::World& w = engine::world();
    if (!other.compare_tag(tags::Particle) && other.tag() != node().tag()) {
        if (!Explosive)
            w.send(&other, msg::damage_is, static_cast<float>(damage), engine::SendMode::Quiet);
        Active();
    }
    if (other.compare_tag(tags::Enemy)) w.send(&other, msg::explode);
    if (other.compare_tag(tags::building_blocker)) Active();
    if (damage > kStrongHit) {
        const glm::vec3 at = transform().position();
        for (engine::SceneNode* soldier : w.find_all_with_tag(tags::enemy_soldier))
            w.send(soldier, msg::explode, at);
    }
}

}  // namespace game

using game::Damage;
ENGINE_REGISTER(Damage, engine::NodeScript) {
    r.field("Effect", &Damage::Effect);
    r.field("Owner", &Damage::Owner);
    r.field("Damage", &Damage::damage);
    r.field("TargetTag", &Damage::TargetTag);
    r.field("Explosive", &Damage::Explosive);
    r.field("ExplosionRadius", &Damage::ExplosionRadius);
    r.field("ExplosionForce", &Damage::ExplosionForce);
    r.field("HitedActive", &Damage::HitedActive);
    r.field("TimeActive", &Damage::TimeActive);
    r.field("timetemp", &Damage::timetemp);
    r.method<&Damage::Active>("Active");
    r.method<&Damage::show_explosion>("show_explosion");
}
