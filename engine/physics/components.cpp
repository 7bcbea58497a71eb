/*
 * Connects the collider and Rigidbody components to the PhysicsSystem of their node's world and
 * registers their fields and methods. Enabling a component registers it there and disabling
 * removes it; bodies are made later, when the system applies its structure. Each collider
 * describes its shape unscaled, in its node's frame. The velocity, force and sleep methods of a
 * Rigidbody fetch its body through body(), which brings structure and fields up to date first,
 * while move targets are only stored for the next physics step.
 */
#include "engine/physics/components.h"

#include "engine/core/node.h"
#include "engine/core/scene_file.h"
#include "engine/physics/physics_system.h"

namespace engine {
namespace {
// Every body is made of colliders. A level holds a few hundred; bodies that overlap cost the
// broad phase the square of their number, so a file with many more is refused at load.
constexpr size_t kMaxBodiesPerLoad = 1000;
// The comma expression lets the call run while statics are initialised and still gives the
// constant a value.
[[maybe_unused]] const bool bodies_limited =
    (limit_per_load(Collider::static_type(), kMaxBodiesPerLoad, "colliders (physics bodies)"),
     true);
}  // namespace

// ---- Colliders --------------------------------------------------------------------------

void Collider::on_enable() {
    physics_system(node().world()).add_collider(this);
}

// system_ is null once the system has detached its components, and then there is nothing left to
// leave.
void Collider::on_disable() {
    if (system_) system_->remove_collider(this);
}

// owner_ is only filled in when the collider is placed, so waiting structure changes are applied
// before it is read.
Rigidbody* Collider::attached_rigidbody() const {
    if (!system_) return nullptr;
    system_->apply_structure();
    return owner_;
}

physics::ShapeDesc BoxCollider::shape() const {
    return {physics::ShapeKind::Box, size, center};
}

// Only x carries a value, the radius; scaling a sphere within a compound touches x alone.
physics::ShapeDesc SphereCollider::shape() const {
    return {physics::ShapeKind::Sphere, glm::vec3(radius, 0.0f, 0.0f), center};
}

// The radius travels in x and the height in y. Compound scaling relies on this packing, and the
// cylinder shares it.
physics::ShapeDesc CapsuleCollider::shape() const {
    return {physics::ShapeKind::Capsule, glm::vec3(radius, height, 0.0f), center};
}

physics::ShapeDesc CylinderCollider::shape() const {
    return {physics::ShapeKind::Cylinder, glm::vec3(radius, height, 0.0f), center};
}

physics::ShapeDesc MeshCollider::shape() const {
    return {physics::ShapeKind::Box, size, center};
}

ENGINE_REGISTER(Collider, NodeScript) {
    r.field("isTrigger", &Collider::isTrigger);
    r.field("center", &Collider::center);
}

ENGINE_REGISTER(BoxCollider, Collider) {
    r.field("size", &BoxCollider::size);
}

ENGINE_REGISTER(SphereCollider, Collider) {
    r.field("radius", &SphereCollider::radius);
}

ENGINE_REGISTER(CapsuleCollider, Collider) {
    r.field("radius", &CapsuleCollider::radius);
    r.field("height", &CapsuleCollider::height);
}

ENGINE_REGISTER(CylinderCollider, Collider) {
    r.field("radius", &CylinderCollider::radius);
    r.field("height", &CylinderCollider::height);
}

ENGINE_REGISTER(MeshCollider, Collider) {
    r.field("size", &MeshCollider::size);
}

// ---- Rigidbody --------------------------------------------------------------------------

void Rigidbody::on_enable() {
    physics_system(node().world()).add_rigidbody(this);
}

// Targets are dropped so that a component enabled again later does not jump to a pose requested
// before.
void Rigidbody::on_disable() {
    if (system_) system_->remove_rigidbody(this);
    has_target_position_ = has_target_rotation_ = false;
}

// The values must follow the field order of Applied. The last three are all bool, so swapping two
// would still compile.
Rigidbody::Applied Rigidbody::current() const {
    return {mass, drag, angularDrag, useGravity, isKinematic, freezeRotation};
}

// Gives the backend body or kNoBody. The slot is read last, because applying the structure may
// create the body and applying the fields may rebuild it in another slot.
physics::BodyId Rigidbody::body() const {
    if (!system_) return physics::kNoBody;
    // Methods act on the body as the fields and components are now.
    system_->apply_structure();
    auto* self = const_cast<Rigidbody*>(this);
    system_->apply_rigidbody_fields(self);
    return slot_ >= 0 ? system_->recs_[slot_].id : physics::kNoBody;
}

// body() has to come first: it answers kNoBody when system_ is null, so a real id also proves that
// system_ can be used.
glm::vec3 Rigidbody::velocity() const {
    const physics::BodyId id = body();
    return id ? system_->physics_.velocity(id) : glm::vec3(0.0f);
}

void Rigidbody::set_velocity(glm::vec3 v) {
    if (const physics::BodyId id = body()) system_->physics_.set_velocity(id, v);
}

glm::vec3 Rigidbody::angular_velocity() const {
    const physics::BodyId id = body();
    return id ? system_->physics_.angular_velocity(id) : glm::vec3(0.0f);
}

void Rigidbody::set_angular_velocity(glm::vec3 v) {
    if (const physics::BodyId id = body()) system_->physics_.set_angular_velocity(id, v);
}

void Rigidbody::add_force(glm::vec3 force, ForceMode mode) {
    if (const physics::BodyId id = body()) system_->physics_.add_force(id, force, mode);
}

void Rigidbody::add_torque(glm::vec3 torque, ForceMode mode) {
    if (const physics::BodyId id = body()) system_->physics_.add_torque(id, torque, mode);
}

void Rigidbody::add_explosion_force(float force, glm::vec3 centre, float radius,
                                    float upwards_modifier, ForceMode mode) {
    if (const physics::BodyId id = body())
        system_->physics_.add_explosion_force(id, force, centre, radius, upwards_modifier, mode);
}

bool Rigidbody::is_sleeping() const {
    const physics::BodyId id = body();
    return id && system_->physics_.is_sleeping(id);
}

void Rigidbody::wake_up() {
    if (const physics::BodyId id = body()) system_->physics_.wake_up(id);
}

// Only stored here: the next step hands it to the body, or sets the node directly if there is no
// body. A second call before that step replaces the first.
void Rigidbody::move_position(glm::vec3 position) {
    target_position_ = position;
    has_target_position_ = true;
}

void Rigidbody::move_rotation(glm::quat rotation) {
    target_rotation_ = rotation;
    has_target_rotation_ = true;
}

ENGINE_REGISTER(Rigidbody, NodeScript) {
    r.field("mass", &Rigidbody::mass);
    r.field("drag", &Rigidbody::drag);
    r.field("angularDrag", &Rigidbody::angularDrag);
    r.field("useGravity", &Rigidbody::useGravity);
    r.field("isKinematic", &Rigidbody::isKinematic);
    r.field("freezeRotation", &Rigidbody::freezeRotation);
    r.method<&Rigidbody::velocity>("velocity");
    r.method<&Rigidbody::set_velocity>("set_velocity");
    r.method<&Rigidbody::angular_velocity>("angular_velocity");
    r.method<&Rigidbody::set_angular_velocity>("set_angular_velocity");
    // The cast picks the overload without a mode, so calls by this name use ForceMode::Force.
    r.method<static_cast<void (Rigidbody::*)(glm::vec3)>(&Rigidbody::add_force)>("add_force");
    r.method<static_cast<void (Rigidbody::*)(glm::vec3)>(&Rigidbody::add_torque)>("add_torque");
    r.method<&Rigidbody::is_sleeping>("is_sleeping");
    r.method<&Rigidbody::wake_up>("wake_up");
    r.method<&Rigidbody::move_position>("move_position");
}

}  // namespace engine
