#pragma once
// A world of collision bodies and rigid bodies, addressed by integer handles.
//
// Conventions: left-handed, y up, z forward, metres, seconds, kilograms; gravity (0, -9.81, 0).
// Every body sits on one of 32 layers; a layer collision matrix says which layers touch, and
// queries take a layer mask (bit i set = layer i is considered).
//
// Glossary of body kinds:
//  - static: no rigid body (dynamic = false); moved only by set_transform.
//  - dynamic: a rigid body driven by gravity, forces and contacts.
//  - kinematic: a rigid body moved by the caller (set_transform teleports, move travels);
//    it pushes dynamic bodies and is never pushed.
//  - trigger: any of the above that never collides but reports when it overlaps a
//    non-trigger body.
// The centre of mass of a rigid body is its origin, whatever the shape centres.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace engine::physics {

// Low bits: slot + 1; high bits: generation, so a handle of a removed body stays invalid
// when its slot is reused. 0 is no body.
using BodyId = uint32_t;
inline constexpr BodyId kNoBody = 0;
inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = ~0u;

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Cylinder };

// Size by kind, before the body's scale:
//  - Box: full extents.
//  - Sphere: x = radius.
//  - Capsule: x = radius, y = total height including both caps, along local y.
//  - Cylinder: x = radius, y = height, along local y.
// Scale applies like this: box extents and every centre per axis; a sphere radius by the
// largest axis; capsule and cylinder radii by the larger of x and z, heights by y.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
};

struct BodyDesc {
    std::vector<ShapeDesc> shapes;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int layer = 0;
    bool trigger = false;
    // Has a rigid body; the fields below apply only then.
    bool dynamic = false;
    float mass = 1.0f;
    bool kinematic = false;
    bool use_gravity = true;
    // Per-second velocity damping: each step multiplies velocity by 1 / (1 + dt * drag).
    float drag = 0.0f;
    float angular_drag = 0.05f;
    bool freeze_rotation = false;
    // A pair's friction and restitution are the products of the two bodies' values.
    float friction = 0.5f;
    float restitution = 0.0f;
    uint64_t user = 0;
};

// How add_force and add_torque read their vector:
//  - Force: newtons (newton metres), applied over the next step.
//  - Acceleration: like Force, but mass (inertia) is ignored.
//  - Impulse: newton seconds, applied at once.
//  - VelocityChange: like Impulse, but mass (inertia) is ignored.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

struct RayHit {
    BodyId body = kNoBody;
    uint64_t user = 0;
    // Index of the hit shape in the body's shape list.
    int shape = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

struct ContactEvent {
    // For a trigger event, a is the trigger.
    BodyId a = kNoBody;
    BodyId b = kNoBody;
    // True when either body is a trigger.
    bool trigger = false;
    // Deepest contact point, and the normal pointing from b towards a.
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    // Total normal impulse of the contact during that step (0 for triggers): the hardness of
    // an impact.
    float impulse = 0.0f;
};

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Returns kNoBody only when the world is full.
    BodyId add(const BodyDesc& desc);
    void remove(BodyId id);
    bool exists(BodyId id) const;
    size_t body_count() const;

    uint64_t user(BodyId id) const;
    void set_user(BodyId id, uint64_t user);

    // Teleports any kind of body; a rigid body keeps its velocity.
    void set_transform(BodyId id, glm::vec3 position, glm::quat rotation);
    // For a kinematic body: travels there during the next step, so it pushes what lies in the
    // way with the matching velocity. Other kinds teleport.
    void move(BodyId id, glm::vec3 position, glm::quat rotation);
    bool get_transform(BodyId id, glm::vec3& position, glm::quat& rotation) const;
    void set_scale(BodyId id, glm::vec3 scale);
    void set_shapes(BodyId id, const std::vector<ShapeDesc>& shapes);
    void set_layer(BodyId id, int layer);
    int layer(BodyId id) const;
    // Disabled bodies neither collide nor get hit by queries.
    void set_enabled(BodyId id, bool enabled);
    bool enabled(BodyId id) const;

    // Rigid bodies; calls on other kinds are ignored (getters return zero).
    glm::vec3 velocity(BodyId id) const;
    void set_velocity(BodyId id, glm::vec3 velocity);
    glm::vec3 angular_velocity(BodyId id) const;
    void set_angular_velocity(BodyId id, glm::vec3 velocity);
    void set_kinematic(BodyId id, bool kinematic);
    bool is_kinematic(BodyId id) const;
    void set_gravity(BodyId id, bool use_gravity);
    void set_mass(BodyId id, float mass);
    void set_drag(BodyId id, float drag, float angular_drag);
    void add_force(BodyId id, glm::vec3 force, ForceMode mode = ForceMode::Force);
    void add_torque(BodyId id, glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // Pushes a dynamic body away from an explosion at centre. The push falls off linearly
    // from full strength at the body's closest point to the centre (distance 0) down to
    // nothing at radius, and acts on that point, so it also spins the body. The direction
    // comes from a centre moved down by upwards_modifier, which lifts what it pushes; the
    // distance is measured from the true centre.
    void add_explosion_force(BodyId id, float force, glm::vec3 centre, float radius,
                             float upwards_modifier = 0.0f, ForceMode mode = ForceMode::Force);
    // Only dynamic bodies sleep; the others always answer false.
    bool is_sleeping(BodyId id) const;
    void wake_up(BodyId id);

    // Queries. A ray that starts inside a shape does not hit that shape. Disabled bodies are
    // never found; triggers only when asked for.
    std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                  uint32_t layer_mask = kAllLayers,
                                  bool hit_triggers = false) const;
    // Every body on the ray, once (its nearest hit), nearest first.
    std::vector<RayHit> raycast_all(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                    uint32_t layer_mask = kAllLayers,
                                    bool hit_triggers = false) const;
    // Bodies with a shape touching the sphere, in ascending id order.
    std::vector<BodyId> overlap_sphere(glm::vec3 centre, float radius,
                                       uint32_t layer_mask = kAllLayers,
                                       bool include_triggers = true) const;

    // Exactly one simulation step of dt seconds; the caller owns the fixed-step clock.
    void step(float dt);
    // Pairs that began touching during the last step, each once per entry: a pair that stays
    // in contact is not reported again, one that separates and touches again is. Triggers
    // report overlap with any non-trigger body (static, kinematic or dynamic); contacts are
    // reported between solid bodies of which at least one is dynamic. Overlap counts from
    // real penetration, not bounding boxes. Contacts are found where the bodies stand when the
    // step begins (after the caller's moves), so a dynamic body that moves into something
    // during a step is reported by the next one. Sorted, so a run is reproducible.
    const std::vector<ContactEvent>& enter_events() const;

    // Symmetric; all layers collide by default. Applies to triggers too, not to queries.
    void set_layers_collide(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
