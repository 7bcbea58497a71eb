#include "game/rifle/Damage.h"

#include <unordered_set>

#include "engine/core/scene_file.h"
#include "engine/core/world.h"
#include "engine/physics/components.h"
#include "engine/physics/physics.h"
#include "game/core/names.h"

namespace game {

namespace {
// What a blast hurts once: a collider's rigid body, or the collider's own node without one.
const void* body_of(engine::SceneNode& n) {
    if (engine::Rigidbody* rb = n.get_script<engine::Rigidbody>()) return rb;
    if (const engine::Collider* c = n.get_script<engine::Collider>())
        if (engine::Rigidbody* rb = c->attached_rigidbody()) return rb;
    return &n;
}
}  // namespace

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
    // A body is hurt once, however many of its colliders the blast reaches (a soldier's head
    // and body volumes are one rigid body): the first of its colliders whose node answers
    // takes the damage. A collider without a rigid body is a body of its own. The soldier the
    // projectile struck has taken this hit by its own rule already.
    std::unordered_set<const void*> hurt;
    if (struck_) hurt.insert(struck_);
    std::unordered_set<engine::Rigidbody*> pushed;
    for (engine::Collider* c : engine::overlap_sphere(centre, ExplosionRadius)) {
        engine::SceneNode* n = &c->node();
        if (n == &node() || n->destroyed()) continue;
        engine::Rigidbody* body = c->attached_rigidbody();
        const void* key = body_of(*n);
        if (!hurt.count(key) && engine::world().send(n, msg::damage_is, static_cast<float>(damage),
                                                     engine::SendMode::Quiet))
            hurt.insert(key);
        if (body && pushed.insert(body).second)
            body->add_explosion_force(ExplosionForce, centre, ExplosionRadius, kUpwardsModifier);
    }
}

void Damage::show_explosion() {
    if (!Effect) return;
    if (engine::SceneNode* fx =
            engine::instantiate(Effect, transform().position(), transform().rotation()))
        engine::world().destroy(fx, kEffectLife);
}

// A soldier takes a "Bullet" body's hit through its own rule for such bodies, on its hit
// volumes' contact; hurting it from here as well (directly, by the blast or by the warning of
// a strong hit) would count that one contact twice. The soldier so struck, or null.
engine::SceneNode* Damage::soldier_taking(engine::SceneNode& other) const {
    if (!node().compare_tag(tags::Bullet)) return nullptr;
    for (engine::SceneNode* n = &other; n; n = n->parent())
        if (n->compare_tag(tags::enemy_soldier) || n->compare_tag(tags::dead_soldier)) return n;
    return nullptr;
}

void Damage::on_contact_enter(engine::SceneNode& other) {
    if (!HitedActive) return;
    engine::World& w = engine::world();
    if (!other.compare_tag(tags::Particle) && other.tag() != node().tag()) {
        engine::SceneNode* soldier = soldier_taking(other);
        if (soldier && !ended_) {
            struck_ = body_of(other);
            struck_soldier_ = soldier;
        }
        if (!Explosive && !soldier)
            w.send(&other, msg::damage_is, static_cast<float>(damage), engine::SendMode::Quiet);
        Active();
    }
    if (other.compare_tag(tags::Enemy)) w.send(&other, msg::explode);
    if (other.compare_tag(tags::building_blocker)) Active();
    if (damage > kStrongHit) {
        const glm::vec3 at = transform().position();
        for (engine::SceneNode* soldier : w.find_all_with_tag(tags::enemy_soldier))
            if (soldier != struck_soldier_.get()) w.send(soldier, msg::explode, at);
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
