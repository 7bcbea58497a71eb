#pragma once
// The PhysicsSystem of a World: owns its physics world and binds it to the colliders and
// rigid bodies of the world's nodes. One per World, held by its services and reached with
// physics_system(); the front end adds it to the world's systems so it steps.
//
// What it keeps in step:
//  - Bodies: a live collider without an owner is a static body posed by its node; the solid
//    colliders of a live Rigidbody form its one rigid body, posed by the Rigidbody's node; a
//    trigger collider of a Rigidbody with solid colliders is a separate trigger body that
//    follows its own node (a step behind a dynamic body). A Rigidbody whose colliders are all
//    triggers is a trigger rigid body; one without colliders has no body and does not move.
//    A collider of a compound keeps its offset from the Rigidbody's node, not its rotation
//    (a box turns into the box around it). A static collider moved by its node is placed
//    there; it does not sweep or push.
//  - Each physics step: structure changes (components enabled or disabled, reparented,
//    field edits) are applied; nodes whose transform changed since the last sync push their
//    pose (static and kinematic bodies travel with move(); a dynamic body is teleported and
//    keeps its velocity); the world steps; dynamic bodies write their pose to their nodes;
//    then the step's enter events are delivered.
//  - Events: on_trigger_enter(other collider's node) runs on every live script of the trigger
//    collider's node and of its Rigidbody's node, and likewise on the other side.
//    on_contact_enter(other) runs the same way for solid contacts, where `other` is the other
//    side's Rigidbody node, or its collider's node when it has none. Once per entry. Pairs
//    within one Rigidbody or one node are silent, and so are two static colliders neither of
//    which has ever moved (level scenery placed overlapping). Every receiver of a step's
//    contact gets it, even when an earlier receiver destroyed the other side; a node destroyed
//    before the step meets nothing.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/world.h"
#include "engine/physics/components.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace engine {

class PhysicsSystem : public EngineSystem {
  public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    World& world() const { return world_; }

    void physics_step(double dt) override;
    void node_destroyed(SceneNode& node) override;

    // Applies pending structure changes and pushes changed node transforms into bodies.
    void sync();

    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                      uint32_t layer_mask, bool hit_triggers);
    std::vector<RaycastHit> raycast_all(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                        uint32_t layer_mask, bool hit_triggers);
    std::vector<Collider*> overlap_sphere(glm::vec3 centre, float radius, uint32_t layer_mask,
                                          bool include_triggers);
    void set_layers_collide(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;

    size_t body_count() const { return physics_.body_count(); }
    physics::PhysicsWorld& backend() { return physics_; }

  private:
    friend class Collider;
    friend class Rigidbody;

    struct BodyRec {
        physics::BodyId id = physics::kNoBody;
        SceneNode* node = nullptr;  // whose pose the body follows
        Rigidbody* rb = nullptr;    // owner, for a compound's primary and trigger bodies
        bool primary = false;       // the Rigidbody's own body
        bool trigger = false;
        bool moved = false;  // pushed at least once after creation
        glm::vec3 scale{1.0f};
        std::vector<Collider*> colliders;        // by shape index
        std::vector<physics::ShapeDesc> shapes;  // as given to the body
    };

    // What every sync looks at, by body record, kept dense: most queries find no change.
    struct Watch {
        const SceneNode* node = nullptr;
        uint64_t version = 0;
        int layer = 0;
        bool child_colliders = false;  // a compound with colliders on other nodes
    };

    // Component registration.
    void add_collider(Collider* c);
    void remove_collider(Collider* c);
    void add_rigidbody(Rigidbody* rb);
    void remove_rigidbody(Rigidbody* rb);

    // Structure.
    void apply_structure();
    void place(Collider* c);
    void unplace(Collider* c);
    void rebuild(Rigidbody* rb);
    Rigidbody* find_owner(const Collider* c) const;
    int new_rec();
    void free_rec(int slot);
    int add_single(Collider* c, Rigidbody* owner);
    physics::ShapeDesc compound_shape(const Collider* c, const SceneNode& rb_node) const;
    void detach_all();

    // Transforms and fields.
    void push_transforms(bool fields);
    void push_rec(int slot);
    void push_fields(BodyRec& rec, std::vector<Collider*>& retyped);
    void apply_rigidbody_fields(Rigidbody* rb);
    void apply_targets();
    void write_back();

    // Events.
    Collider* collider_at(const BodyRec& rec, glm::vec3 point) const;
    void deliver_events();
    RaycastHit make_hit(const physics::RayHit& h) const;

    World& world_;
    physics::PhysicsWorld physics_;
    std::vector<BodyRec> recs_;
    std::vector<Watch> watch_;
    std::vector<int> free_recs_;
    std::vector<Collider*> pending_colliders_;
    std::vector<Rigidbody*> rigidbodies_;
    std::vector<Rigidbody*> new_rigidbodies_;
    std::vector<Rigidbody*> dirty_rigidbodies_;
    std::vector<Collider*> reowned_;  // found by a sync to need another body
    bool structure_dirty_ = false;
    uint64_t synced_epoch_ = ~0ull;  // the world's transform epoch when bodies last matched
};

// The PhysicsSystem of the current world (or of `world`), made on first use. The front end
// adds it with internals(world).add_system(&engine::physics_system()).
PhysicsSystem& physics_system();
PhysicsSystem& physics_system(World& world);

}  // namespace engine
