#pragma once
// Physics components of scene nodes: colliders give a node a shape, a Rigidbody makes the
// colliders of its node and of its descendants one moving body (a compound), so one object
// can be built from several shapes. The PhysicsSystem of the node's world turns them into
// bodies of the physics world and keeps both sides in step.
//
// Glossary:
//  - live: enabled, and its node active in hierarchy. Only live components have bodies.
//  - owner: the nearest live Rigidbody on the collider's node or up its ancestors. A collider
//    without one is a static body, which its node may still move ("kinematic-static").
//  - lossy scale: the node's world scale; shapes grow with it (a sphere by its largest axis,
//    capsule and cylinder radii by the larger of x and z, heights by y).
// Becoming live or not, and node moves, count at once, also for queries; edits of the shape
// fields (size, radius, isTrigger, ...) at the next physics step.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/script.h"
#include "engine/physics/physics_world.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

using ForceMode = physics::ForceMode;

class Collider : public NodeScript {
    ENGINE_SCRIPT(Collider)
  public:
    // Reports overlaps (on_trigger_enter) instead of colliding.
    bool isTrigger = false;
    // Shape centre in the node's own frame, before scale.
    glm::vec3 center{0.0f};

    // The owner, or null for a static collider. Valid until the end of this step.
    Rigidbody* attached_rigidbody() const;

    // The shape in the node's own frame, before scale.
    virtual physics::ShapeDesc shape() const = 0;

  protected:
    void on_enable() override;
    void on_disable() override;

  private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;  // set while registered
    Rigidbody* owner_ = nullptr;
    int slot_ = -1;  // body record holding this collider's shape
    int shape_index_ = 0;
    bool pending_ = false;     // registered, not yet placed in a body
    bool trigger_ = false;     // isTrigger as placed
    physics::ShapeDesc desc_;  // shape() as placed
    uint64_t version_ = 0;     // node transform version as placed
};

class BoxCollider : public Collider {
    ENGINE_SCRIPT(BoxCollider)
  public:
    glm::vec3 size{1.0f};
    physics::ShapeDesc shape() const override;
};

class SphereCollider : public Collider {
    ENGINE_SCRIPT(SphereCollider)
  public:
    float radius = 0.5f;
    physics::ShapeDesc shape() const override;
};

// Along the node's y axis; height includes both caps.
class CapsuleCollider : public Collider {
    ENGINE_SCRIPT(CapsuleCollider)
  public:
    float radius = 0.5f;
    float height = 2.0f;
    physics::ShapeDesc shape() const override;
};

// Along the node's y axis.
class CylinderCollider : public Collider {
    ENGINE_SCRIPT(CylinderCollider)
  public:
    float radius = 0.5f;
    float height = 2.0f;
    physics::ShapeDesc shape() const override;
};

// Stands in for a triangle mesh with the mesh's bounding box, `size`, around `center`.
class MeshCollider : public Collider {
    ENGINE_SCRIPT(MeshCollider)
  public:
    glm::vec3 size{1.0f};
    physics::ShapeDesc shape() const override;
};

// Field changes (mass, isKinematic, ...) take effect at the next physics step. The methods
// act on the body at once; without a live body (no live collider) they do nothing and the
// getters answer zero.
class Rigidbody : public NodeScript {
    ENGINE_SCRIPT(Rigidbody)
  public:
    float mass = 1.0f;
    // Per-second damping of the velocity (see physics::BodyDesc::drag).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved by its node or move_position, pushes dynamic bodies, never pushed.
    bool isKinematic = false;
    bool freezeRotation = false;

    glm::vec3 velocity() const;
    void set_velocity(glm::vec3 v);
    glm::vec3 angular_velocity() const;  // radians per second
    void set_angular_velocity(glm::vec3 v);
    void add_force(glm::vec3 force) { add_force(force, ForceMode::Force); }
    void add_force(glm::vec3 force, ForceMode mode);
    void add_torque(glm::vec3 torque) { add_torque(torque, ForceMode::Force); }
    void add_torque(glm::vec3 torque, ForceMode mode);
    // A push away from centre that falls off linearly to nothing at radius; the direction
    // comes from a centre lowered by upwards_modifier, which lifts what it pushes.
    void add_explosion_force(float force, glm::vec3 centre, float radius,
                             float upwards_modifier = 0.0f, ForceMode mode = ForceMode::Force);
    bool is_sleeping() const;
    void wake_up();
    // Travel to the pose during the next physics step: a kinematic body sweeps there and
    // pushes what lies in the way; a dynamic one is placed there. The node follows after
    // the step.
    void move_position(glm::vec3 position);
    void move_rotation(glm::quat rotation);

  protected:
    void on_enable() override;
    void on_disable() override;

  private:
    friend class PhysicsSystem;
    // Settings as applied to the body, to notice field changes.
    struct Applied {
        float mass = 1.0f, drag = 0.0f, angular_drag = 0.05f;
        bool use_gravity = true, kinematic = false, freeze_rotation = false;
        bool operator==(const Applied&) const = default;
    };
    Applied current() const;
    physics::BodyId body() const;

    PhysicsSystem* system_ = nullptr;
    std::vector<Collider*> members_;
    int slot_ = -1;  // primary body record
    bool dirty_ = false;
    bool placed_ = false;
    Applied applied_;
    bool has_target_position_ = false, has_target_rotation_ = false;
    glm::vec3 target_position_{0.0f};
    glm::quat target_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
