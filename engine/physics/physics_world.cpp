/*
 * Implements PhysicsWorld on top of Bullet. Bodies live in a vector of slots and are named by ids
 * that carry a slot and a generation, so each public method first resolves its id and does
 * nothing, or returns a default, when the id is stale. A body owns its Bullet object and shapes,
 * plus a list of exact primitives; ray and sphere queries use Bullet's broadphase to find
 * candidates and then test those primitives. Changes that affect pairing take the body out of the
 * Bullet world, alter it and put it back. A step clears the old events, applies drag, runs Bullet,
 * then compares the touching pairs with those of the previous step to find new entries.
 */
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/physics/shape_geometry.h"

namespace engine::physics {

namespace {

// An id holds slot + 1 in its low 20 bits and the generation in the upper 12. Slot 4 at generation
// 3 gives (3 << 20) | 5 = 3145733. The + 1 keeps the low bits of a valid id from being zero, which
// get() rejects.
constexpr int kSlotBits = 20;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
// Twelve bits, so generations run from 0 to 4095 and wrap. remove() wraps the stored value with
// this mask so that it stays equal to id >> kSlotBits.
constexpr uint32_t kGenerationMask = (1u << (32 - kSlotBits)) - 1;
constexpr btScalar kGravity = -9.81f;
// A solid pair begins touching when closer than this; Bullet keeps contact points up to 2 cm
// apart, which would report a landing early.
constexpr float kContactSlop = 0.005f;
// Keeps the end point finite: with an infinite distance, a zero direction component times infinity
// would be NaN.
constexpr float kMaxRayDistance = 1e5f;
// Bullet's defaults (0.8 m/s, 1 rad/s) freeze a slowly rolling body.
constexpr btScalar kLinearSleep = 0.1f;
constexpr btScalar kAngularSleep = 0.1f;
// Bullet takes a mass of zero to mean an immovable body, so masses are clamped to stay above it.
// This also keeps the divisions by inverse mass in the force methods finite.
constexpr float kMinMass = 1e-4f;

btVector3 to_bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 to_glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Component order differs between the libraries: btQuaternion is constructed as x, y, z, w and
// glm::quat as w, x, y, z.
btQuaternion to_bt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat to_glm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// A quaternion of almost no length, or with a NaN length, becomes the identity, so that no broken
// rotation reaches Bullet.
glm::quat normalized(glm::quat q) {
    const float len = glm::length(q);
    return len > 1e-12f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// For a capsule, half.x is the radius and half.y half the distance between the cap centres, which
// Bullet wants in full: half (0.5, 0.5) gives radius 0.5 and height 1, so 2 units from end to end.
std::unique_ptr<btCollisionShape> make_bullet_shape(const detail::Primitive& p) {
    switch (p.kind) {
        case ShapeKind::Box:
            return std::make_unique<btBoxShape>(to_bt(p.half));
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(p.half.x);
        case ShapeKind::Capsule:
            return std::make_unique<btCapsuleShape>(p.half.x, 2.0f * p.half.y);
        case ShapeKind::Cylinder:
            return std::make_unique<btCylinderShape>(to_bt(p.half));
    }
    return std::make_unique<btEmptyShape>();
}

// Half the thickness of the primitive at its thinnest, from which configure_rigid() derives the
// continuous collision settings.
float min_extent(const detail::Primitive& p) {
    switch (p.kind) {
        case ShapeKind::Box:
            return std::min({p.half.x, p.half.y, p.half.z});
        case ShapeKind::Sphere:
        case ShapeKind::Capsule:
            return p.half.x;
        case ShapeKind::Cylinder:
            return std::min(p.half.x, p.half.y);
    }
    return 0.0f;
}

}  // namespace

// Held on the heap by PhysicsWorld, because the pair filter and the Bullet world keep pointers
// into it that must survive a move of the PhysicsWorld.
struct PhysicsWorld::Impl {
    // Slots may be reallocated when add() grows the vector, so a Body pointer or reference must
    // not be held across an add(). Bullet objects refer back by slot index, not by address, for
    // the same reason.
    struct Body {
        uint32_t generation = 0;
        bool alive = false;
        bool enabled = true;
        bool trigger = false;
        bool kinematic = false;
        bool use_gravity = true;
        bool freeze_rotation = false;
        int layer = 0;
        float mass = 1.0f;
        float drag = 0.0f;
        float angular_drag = 0.0f;
        uint64_t user = 0;
        glm::vec3 scale{1.0f};
        // The shapes as given, before scaling. Rebuilding starts from these, so repeated scale
        // changes do not multiply up.
        std::vector<ShapeDesc> descs;
        // The scaled form of descs, in the same order, so an index here is the shape index
        // reported in a RayHit.
        std::vector<detail::Primitive> prims;
        // The root shape is last; a compound's children come before it.
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::unique_ptr<btCollisionObject> object;
        // Set when the body has a rigid body; the same object as `object`.
        btRigidBody* rigid = nullptr;

        bool dynamic() const { return rigid != nullptr && !kinematic; }
    };

    // Which pairs the broadphase keeps: only those that can push something or raise an event.
    static bool pair_matters(const Body& a, const Body& b) {
        // A trigger pairs with a solid of any sort, static ones included, but not with another
        // trigger. Between solids at least one must be dynamic: a kinematic platform and a static
        // wall make no pair.
        if (a.trigger || b.trigger) return a.trigger != b.trigger;
        return a.dynamic() || b.dynamic();
    }

    // Bullet calls this while it adds a proxy or updates bounds, so a body's user index, layer and
    // flags must be set before it is inserted.
    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const Body& a = impl->body_of(p0);
            const Body& b = impl->body_of(p1);
            return impl->layers_touch(a.layer, b.layer) && pair_matters(a, b);
        }
    };

    // The declaration order matters: the world keeps pointers to the dispatcher, broadphase,
    // solver and configuration, so they are built before it and destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<Body> slots;
    std::vector<uint32_t> free_slots;
    size_t count = 0;
    // Bit b of layer_masks[a] says whether layers a and b collide. The table is kept symmetric, so
    // the order of a pair does not matter.
    uint32_t layer_masks[kLayerCount];
    // Keys of the pairs touching after the last step, sorted.
    std::vector<uint64_t> touching;
    std::vector<ContactEvent> events;

    Impl() {
        std::fill(std::begin(layer_masks), std::end(layer_masks), kAllLayers);
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, kGravity, 0));
        // Static bodies never move on their own; set_transform refreshes their bounds.
        world.setForceUpdateAllAabbs(false);
    }

    // The slots are declared after the world and so are destroyed before it; the objects must
    // leave the world first or it would be left with dangling pointers. Disabled bodies are
    // already out.
    ~Impl() {
        for (Body& b : slots) {
            if (b.alive && b.enabled) world.removeCollisionObject(b.object.get());
        }
    }

    bool layers_touch(int a, int b) const { return (layer_masks[a] >> b) & 1u; }

    const Body& body_of(const btBroadphaseProxy* proxy) const {
        return slots[static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex()];
    }
    const Body& body_of(const btCollisionObject* object) const {
        return slots[object->getUserIndex()];
    }

    static BodyId make_id(uint32_t slot, uint32_t generation) {
        return ((generation & kGenerationMask) << kSlotBits) | (slot + 1);
    }
    BodyId id_of(const Body& b) const {
        return make_id(static_cast<uint32_t>(&b - slots.data()), b.generation);
    }

    // Resolves an id, or gives null when the slot is out of range, empty or reused. After a
    // removal the slot's generation has moved on, so an old id no longer matches even if a new
    // body lives there.
    Body* get(BodyId id) {
        const uint32_t slot_plus_one = id & kSlotMask;
        if (slot_plus_one == 0 || slot_plus_one > slots.size()) return nullptr;
        Body& b = slots[slot_plus_one - 1];
        if (!b.alive || b.generation != (id >> kSlotBits)) return nullptr;
        return &b;
    }
    btRigidBody* rigid(BodyId id) {
        Body* b = get(id);
        return b != nullptr ? b->rigid : nullptr;
    }
    // The rigid body of a dynamic (not kinematic) body.
    btRigidBody* dynamic(BodyId id) {
        Body* b = get(id);
        return b != nullptr && b->dynamic() ? b->rigid : nullptr;
    }

    // Builds the Bullet shapes of b.descs at b.scale; the object still uses the old ones.
    std::vector<std::unique_ptr<btCollisionShape>> build_shapes(Body& b) {
        b.prims.clear();
        for (const ShapeDesc& d : b.descs) b.prims.push_back(detail::make_primitive(d, b.scale));
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        // There is at least one entry in the result even without shapes, since callers take
        // shapes.back() as the root.
        if (b.prims.empty()) {
            shapes.push_back(std::make_unique<btEmptyShape>());
        } else if (b.prims.size() == 1 && b.prims[0].center == glm::vec3(0.0f)) {
            // A lone centred shape skips the compound, which would cost every query a level.
            shapes.push_back(make_bullet_shape(b.prims[0]));
        } else {
            // The flag asks Bullet for an inner bounding tree, here from five children up; with
            // fewer, children are simply tested in turn.
            auto compound = std::make_unique<btCompoundShape>(b.prims.size() > 4);
            for (const detail::Primitive& p : b.prims) {
                shapes.push_back(make_bullet_shape(p));
                btTransform local;
                local.setIdentity();
                local.setOrigin(to_bt(p.center));
                // The compound stores plain pointers to its children; ownership stays in the
                // shapes vector, which must live as long as the compound.
                compound->addChildShape(local, shapes.back().get());
            }
            shapes.push_back(std::move(compound));
        }
        return shapes;
    }

    // Brings the rigid body in line with the fields of b. The object must already point at the
    // current root shape and b.prims must be current, as inertia and sweep sizes come from them.
    // Callers run it while the body is out of the world, because the kinematic flag and mass
    // affect how Bullet files it on insertion.
    void configure_rigid(Body& b) {
        btRigidBody* rb = b.rigid;
        // Bullet's own damping is off because damp() applies drag; leaving both on would slow
        // bodies twice.
        rb->setDamping(0, 0);
        rb->setSleepingThresholds(kLinearSleep, kAngularSleep);
        rb->setAngularFactor(b.freeze_rotation ? 0.0f : 1.0f);
        if (b.kinematic) {
            // Zero mass means zero inverse mass, so contacts cannot push the body. b.mass keeps
            // the real value for a later return to dynamic. The velocities are cleared so that
            // none is left over from its time as a dynamic body.
            rb->setMassProps(0, btVector3(0, 0, 0));
            rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            rb->setCollisionFlags(rb->getCollisionFlags() &
                                  ~btCollisionObject::CF_KINEMATIC_OBJECT);
            rb->setMassProps(b.mass, local_inertia(b));
        }
        // setMassProps() changes the local inertia; the world-space tensor used by the solver has
        // to be refreshed separately.
        rb->updateInertiaTensor();
        // Comes after the mass is set, because Bullet's setGravity() turns the acceleration into a
        // force using the current mass.
        apply_gravity(b);
        // Continuous collision for motion beyond the thinnest part per step, so small fast
        // bodies do not pass through walls.
        float thinnest = std::numeric_limits<float>::infinity();
        for (const detail::Primitive& p : b.prims) thinnest = std::min(thinnest, min_extent(p));
        if (std::isfinite(thinnest) && !b.kinematic) {
            // A slab with half extents (1, 0.1, 1) is swept once it moves more than 0.1 in a step,
            // using a sphere of radius 0.05. Without shapes `thinnest` stays infinite and the
            // threshold becomes 0, which turns sweeping off.
            rb->setCcdMotionThreshold(thinnest);
            rb->setCcdSweptSphereRadius(0.5f * thinnest);
        } else {
            rb->setCcdMotionThreshold(0);
        }
    }

    static btVector3 local_inertia(const Body& b) {
        // A body without shapes still turns, like a small ball.
        if (b.prims.empty()) return btVector3(0.1f, 0.1f, 0.1f) * b.mass;
        btVector3 inertia(0, 0, 0);
        b.object->getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        return inertia;
    }

    // The flag is needed as well as the zero gravity: addRigidBody() gives the world's gravity to
    // a body without it, so a floating body would begin to fall after any re-insertion.
    void apply_gravity(Body& b) {
        btRigidBody* rb = b.rigid;
        if (b.use_gravity) {
            rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(world.getGravity());
        } else {
            rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(btVector3(0, 0, 0));
        }
    }

    void insert(Body& b) {
        btCollisionObject* obj = b.object.get();
        // Pairs are filtered by PairFilter alone; the groups let every ray and sweep through.
        if (b.rigid != nullptr) {
            world.addRigidBody(b.rigid, -1, -1);
        } else {
            world.addCollisionObject(obj, -1, -1);
        }
        // Activation states are set after the add, which may itself put a static body to sleep.
        // They are forced because plain setActivationState() leaves a body marked
        // DISABLE_DEACTIVATION as it is, and a body that has just stopped being kinematic still
        // carries that mark.
        if (b.kinematic || (b.trigger && b.rigid == nullptr)) {
            // A static trigger stays active so it notices static bodies moved into it.
            obj->forceActivationState(DISABLE_DEACTIVATION);
        } else if (b.rigid != nullptr) {
            obj->forceActivationState(ACTIVE_TAG);
            obj->setDeactivationTime(0);
        } else {
            // Bullet skips a pair when both sides are inactive, so sleeping scenery costs nothing
            // against other sleeping bodies but still collides with active ones.
            obj->forceActivationState(ISLAND_SLEEPING);
        }
    }

    // Bullet does not wake sleeping bodies when what they rest on moves or goes away.
    void wake_neighbours(const Body& b) {
        struct Waker : btBroadphaseAabbCallback {
            const btCollisionObject* self = nullptr;
            bool process(const btBroadphaseProxy* proxy) override {
                auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
                // Without the force argument, activate() ignores static and kinematic objects, so
                // scenery keeps its sleeping state.
                if (other != self) other->activate();
                return true;
            }
        } waker;
        waker.self = b.object.get();
        btVector3 lo, hi;
        // The bounds come from the shape and pose the body has now, so a caller that moves or
        // reshapes it has to call this before and after to reach both places. The padding catches
        // bodies resting on it with a small gap; the test is by bounds, so near misses are woken
        // too.
        b.object->getCollisionShape()->getAabb(b.object->getWorldTransform(), lo, hi);
        const btVector3 pad(0.05f, 0.05f, 0.05f);
        broadphase.aabbTest(lo - pad, hi + pad, waker);
    }

    // The body must be in the world. Neighbours are woken first, while its shape and pose still
    // say where it was.
    void take_out(Body& b) {
        wake_neighbours(b);
        world.removeCollisionObject(b.object.get());
    }

    // Changes that alter which pairs exist go through removal and re-insertion, the one way
    // Bullet re-filters existing broadphase pairs.
    template <typename Change>
    void reinsert(Body& b, Change change) {
        // A disabled body is already out of the world, so just the change is made; it takes effect
        // on pairs when set_enabled() inserts the body.
        if (b.enabled) take_out(b);
        change();
        if (b.enabled) {
            insert(b);
            wake_neighbours(b);
        }
    }

    void rebuild_shapes(Body& b) {
        reinsert(b, [&] {
            auto shapes = build_shapes(b);
            b.object->setCollisionShape(shapes.back().get());
            // After the swap the local vector holds the old shapes and frees them at the end of
            // the lambda. The object was pointed at the new root first, so it does not refer to
            // freed shapes.
            b.shapes.swap(shapes);
            if (b.rigid != nullptr) configure_rigid(b);
        });
    }

    // Places a body at once. `travel` matters for kinematic bodies alone: with it the change of
    // pose counts as motion, without it as a jump. A platform moved 1 m before a step of 1/60 s
    // gets 60 m/s with travel and 0 without.
    void teleport(Body& b, glm::vec3 position, glm::quat rotation, bool travel) {
        btTransform t(to_bt(normalized(rotation)), to_bt(position));
        // A kinematic body never sleeps, and the step wakes whatever it touches; only other
        // bodies moved by hand must wake what rested on them or now lies in their way.
        const bool wake = b.enabled && !b.kinematic;
        // Woken here for what the body leaves behind, and again at the end for what it arrives
        // next to.
        if (wake) wake_neighbours(b);
        if (b.rigid == nullptr || (travel && b.kinematic)) {
            // A kinematic body's velocity comes from its motion since the last step.
            b.object->setWorldTransform(t);
        } else {
            b.rigid->setCenterOfMassTransform(t);
            if (b.kinematic) {
                // For a kinematic body setCenterOfMassTransform() leaves the old pose as the
                // interpolation pose, from which Bullet would derive a velocity. Setting both
                // poses equal makes that velocity zero.
                b.rigid->setInterpolationWorldTransform(t);
            } else {
                b.rigid->activate(true);
            }
        }
        // Automatic refreshing of all bounds is off, so a static body's proxy would otherwise stay
        // at the old place and both pairs and queries would miss it. A disabled body has no proxy
        // to update.
        if (b.enabled) world.updateSingleAabb(b.object.get());
        if (wake) wake_neighbours(b);
    }

    // The point of b's shapes nearest to p, in world space.
    glm::vec3 closest_point_on(const Body& b, glm::vec3 p) const {
        const btTransform& t = b.object->getWorldTransform();
        const glm::vec3 local = to_glm(t.invXform(to_bt(p)));
        glm::vec3 best = glm::vec3(0.0f);
        float best_d2 = std::numeric_limits<float>::infinity();
        for (const detail::Primitive& prim : b.prims) {
            const glm::vec3 c = detail::closest_point(prim, local);
            const glm::vec3 off = c - local;
            const float d2 = glm::dot(off, off);
            if (d2 < best_d2) {
                best_d2 = d2;
                best = c;
            }
        }
        return to_glm(t(to_bt(best)));
    }

    struct RayQuery : btBroadphaseRayCallback {
        const Impl* impl = nullptr;
        glm::vec3 origin{0.0f};
        glm::vec3 dir{0.0f};
        float max_distance = 0.0f;
        uint32_t mask = 0;
        bool triggers = false;
        bool collect_all = false;
        std::optional<RayHit> nearest;
        std::vector<RayHit> all;

        // Tests one candidate body exactly and records at most one hit for it, the nearest of its
        // primitives. Returning true lets the broadphase walk go on, also for bodies that are
        // filtered out.
        bool process(const btBroadphaseProxy* proxy) override {
            const Body& b = impl->body_of(proxy);
            if (((mask >> b.layer) & 1u) == 0 || (b.trigger && !triggers)) return true;
            const btTransform& t = b.object->getWorldTransform();
            const glm::vec3 lo = to_glm(t.invXform(to_bt(origin)));
            // A vector times a matrix multiplies by the transpose, which for a rotation is the
            // inverse: this turns the direction into body space.
            const glm::vec3 ld = to_glm(to_bt(dir) * t.getBasis());
            // When just the nearest hit is wanted, a body has to beat the best one so far. When
            // collecting, each body gets the full distance.
            float limit = collect_all || !nearest ? max_distance : nearest->distance;
            int hit_shape = -1;
            glm::vec3 hit_normal(0.0f);
            // Each hit shortens the limit for the primitives after it: with a limit of 100 and
            // hits at 7 and then 4, the limit goes 100, 7, 4 and the second shape is reported.
            for (size_t i = 0; i < b.prims.size(); ++i) {
                float dist = 0.0f;
                glm::vec3 normal;
                if (detail::ray_primitive(b.prims[i], lo, ld, limit, dist, normal)) {
                    limit = dist;
                    hit_shape = static_cast<int>(i);
                    hit_normal = normal;
                }
            }
            if (hit_shape < 0) return true;
            RayHit hit;
            hit.body = impl->id_of(b);
            hit.user = b.user;
            hit.shape = hit_shape;
            hit.distance = limit;
            hit.point = origin + dir * limit;
            hit.normal = to_glm(t.getBasis() * to_bt(hit_normal));
            if (collect_all) {
                all.push_back(hit);
            } else {
                nearest = hit;
                m_lambda_max = limit;
            }
            return true;
        }
    };

    void run_ray(RayQuery& q, glm::vec3 origin, glm::vec3 direction, float max_distance,
                 uint32_t mask, bool triggers) {
        const float len = glm::length(direction);
        // Written as negated comparisons so that NaN is refused along with a zero direction or a
        // negative distance. The query then keeps its empty result.
        if (!(len > 0.0f) || !(max_distance >= 0.0f)) return;
        q.impl = this;
        q.origin = origin;
        // The direction is made unit length, so max_distance and the reported distances are in
        // world units however long the caller's vector was.
        q.dir = direction / len;
        q.max_distance = std::min(max_distance, kMaxRayDistance);
        q.mask = mask;
        q.triggers = triggers;
        const btVector3 from = to_bt(origin);
        const btVector3 to = to_bt(origin + q.dir * q.max_distance);
        for (int i = 0; i < 3; ++i) {
            // The inverse turns the divisions of the box tests into multiplications. A zero
            // component gets a huge finite value, since infinity times a zero offset would be NaN.
            q.m_rayDirectionInverse[i] = q.dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / q.dir[i];
            q.m_signs[i] = q.m_rayDirectionInverse[i] < 0.0f;
        }
        q.m_lambda_max = q.max_distance;
        if (q.collect_all) {
            broadphase.rayTest(from, to, q);
        } else {
            nearest_ray(q);
        }
    }

    struct RayNode {
        const btDbvtNode* node;
        float t;
    };
    // Kept between queries to reuse its memory. Because of this shared buffer, two nearest-hit
    // raycasts on one world must not run at the same time, although raycast() is const.
    std::vector<RayNode> ray_stack;

    // Walks Bullet's two bounding-volume trees front to back, skipping every node beyond the
    // nearest hit so far; Bullet's own walk visits every node the whole ray crosses.
    void nearest_ray(RayQuery& q) {
        const btVector3 o = to_bt(q.origin);
        const btVector3& inv = q.m_rayDirectionInverse;
        // Slab test: the ray is inside the box between the latest entry and the earliest exit over
        // the three axes. From the origin along +x, a box spanning x 2 to 4 and y and z -1 to 1
        // gives t_near 2, so it passes with limit 3 and fails with limit 1.5. The 0 makes a start
        // inside the box enter at once.
        auto entry = [&](const btDbvtNode* n, float limit, float& t) {
            const btVector3 a = (n->volume.Mins() - o) * inv;
            const btVector3 b = (n->volume.Maxs() - o) * inv;
            const float t_near = std::max(
                {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z()), 0.0f});
            const float t_far = std::min(
                {std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z()), limit});
            t = t_near;
            return t_near <= t_far;
        };
        // The nearest hit found in the first tree carries over and prunes the second.
        for (const btDbvt& tree : broadphase.m_sets) {
            float t = 0.0f;
            if (tree.m_root == nullptr || !entry(tree.m_root, q.max_distance, t)) continue;
            ray_stack.clear();
            ray_stack.push_back({tree.m_root, t});
            while (!ray_stack.empty()) {
                const RayNode top = ray_stack.back();
                ray_stack.pop_back();
                const float limit = q.nearest ? q.nearest->distance : q.max_distance;
                // The check is repeated on popping because a nearer hit may have been found since
                // the node was pushed.
                if (top.t > limit) continue;
                if (top.node->isleaf()) {
                    q.process(static_cast<const btBroadphaseProxy*>(top.node->data));
                    continue;
                }
                float t0 = 0.0f, t1 = 0.0f;
                const bool hit0 = entry(top.node->childs[0], limit, t0);
                const bool hit1 = entry(top.node->childs[1], limit, t1);
                // The nearer child goes on top, to be walked first.
                if (hit0 && hit1) {
                    const bool first_nearer = t0 <= t1;
                    ray_stack.push_back(first_nearer ? RayNode{top.node->childs[1], t1}
                                                     : RayNode{top.node->childs[0], t0});
                    ray_stack.push_back(first_nearer ? RayNode{top.node->childs[0], t0}
                                                     : RayNode{top.node->childs[1], t1});
                } else if (hit0) {
                    ray_stack.push_back({top.node->childs[0], t0});
                } else if (hit1) {
                    ray_stack.push_back({top.node->childs[1], t1});
                }
            }
        }
    }

    // What one contact manifold says about a pair. Several manifolds can share a key; they are
    // merged after sorting. `depth` is Bullet's contact distance, negative when the shapes
    // overlap, so smaller means deeper.
    struct PairTouch {
        uint64_t key;
        BodyId a, b;
        bool trigger;
        float depth;
        btVector3 point;
        btVector3 normal;
        float impulse;
    };

    void collect_events() {
        std::vector<PairTouch> touches;
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int n = m->getNumContacts();
            // Bullet keeps a manifold for bodies whose bounds overlap even when the shapes have no
            // contact.
            if (n == 0) continue;
            const Body& b0 = body_of(m->getBody0());
            const Body& b1 = body_of(m->getBody1());
            if (!pair_matters(b0, b1)) continue;
            int deepest = 0;
            float impulse = 0.0f;
            for (int j = 0; j < n; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                impulse += pt.getAppliedImpulse();
                if (pt.getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
            }
            const btManifoldPoint& pt = m->getContactPoint(deepest);
            PairTouch t;
            t.trigger = b0.trigger || b1.trigger;
            BodyId id0 = id_of(b0), id1 = id_of(b1);
            // Bullet's normal points from body 1 to body 0; keep it pointing from b to a.
            btVector3 normal = pt.m_normalWorldOnB;
            // Fixes the order of a pair whichever way Bullet lists it, so that its key is the same
            // in every step: the trigger comes first, otherwise the smaller id. Solids 9 and 5
            // become a = 5, b = 9 with key (5 << 32) | 9, and the normal is turned round with
            // them.
            const bool swap = t.trigger ? b1.trigger : id1 < id0;
            if (swap) {
                std::swap(id0, id1);
                normal = -normal;
            }
            t.a = id0;
            t.b = id1;
            t.key = (uint64_t{id0} << 32) | id1;
            t.depth = pt.getDistance();
            t.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            t.normal = normal;
            t.impulse = t.trigger ? 0.0f : impulse;
            touches.push_back(t);
        }
        // Brings the manifolds of a pair together with the deepest first, so the first entry of
        // each group supplies the point and normal. It also makes `now` come out sorted, as the
        // binary search of the next step needs.
        std::sort(touches.begin(), touches.end(), [](const PairTouch& x, const PairTouch& y) {
            return x.key != y.key ? x.key < y.key : x.depth < y.depth;
        });

        // A pair that touched stays touching while Bullet keeps any contact point (within
        // 2 cm); a new pair must really penetrate (triggers) or come within the slop (solids).
        // The gap between the two is what keeps a resting or jittering pair from re-entering.
        std::vector<uint64_t> now;
        for (size_t i = 0; i < touches.size();) {
            size_t end = i;
            float impulse = 0.0f;
            while (end < touches.size() && touches[end].key == touches[i].key) {
                impulse += touches[end].impulse;
                ++end;
            }
            const PairTouch& deepest = touches[i];
            const bool was = std::binary_search(touching.begin(), touching.end(), deepest.key);
            const float enter_depth = deepest.trigger ? 0.0f : kContactSlop;
            // A new solid pair at 0.012 is ignored; at 0.004 it enters and raises an event; back
            // at 0.015 it stays in the list without a new one. A trigger pair at exactly 0 has not
            // entered yet.
            if (was || deepest.depth < enter_depth) {
                now.push_back(deepest.key);
                if (!was) {
                    events.push_back({deepest.a, deepest.b, deepest.trigger, to_glm(deepest.point),
                                      to_glm(deepest.normal), impulse});
                }
            }
            i = end;
        }
        // Pairs missing from `now` are forgotten here, so their next touch is a new entry. Keys
        // contain generations, so a body that reuses a slot does not inherit its predecessor's
        // contacts.
        touching.swap(now);
    }

    // Dividing instead of subtracting keeps the velocity from changing sign, however large the
    // drag: at dt 0.02 and drag 5, a speed of 10 becomes 10 / 1.1, about 9.09. Sleeping bodies are
    // skipped.
    void damp(float dt) {
        btAlignedObjectArray<btRigidBody*>& bodies = world.getNonStaticRigidBodies();
        for (int i = 0; i < bodies.size(); ++i) {
            btRigidBody* rb = bodies[i];
            const Body& b = body_of(rb);
            if (b.kinematic || !rb->isActive()) continue;
            if (b.drag > 0.0f)
                rb->setLinearVelocity(rb->getLinearVelocity() / (1.0f + dt * b.drag));
            if (b.angular_drag > 0.0f) {
                rb->setAngularVelocity(rb->getAngularVelocity() / (1.0f + dt * b.angular_drag));
            }
        }
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
// A moved-from world has no Impl left and may just be destroyed or assigned to.
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

// Creates an enabled body in a free slot, clamping out-of-range mass, drag and layer. `kinematic`
// counts only together with `dynamic`; without it the body is a plain collision object with no
// rigid body.
BodyId PhysicsWorld::add(const BodyDesc& desc) {
    Impl& w = *impl_;
    uint32_t slot = 0;
    if (!w.free_slots.empty()) {
        slot = w.free_slots.back();
        w.free_slots.pop_back();
    } else {
        // slot + 1 has to fit in 20 bits, which allows 1048575 slots.
        if (w.slots.size() >= kSlotMask) return kNoBody;
        slot = static_cast<uint32_t>(w.slots.size());
        w.slots.emplace_back();
    }
    // A reused slot still holds the values of its last body, so the fields are written anew here,
    // except the generation, which must carry on to keep old ids invalid.
    Impl::Body& b = w.slots[slot];
    b.alive = true;
    b.enabled = true;
    b.trigger = desc.trigger;
    b.kinematic = desc.dynamic && desc.kinematic;
    b.use_gravity = desc.use_gravity;
    b.freeze_rotation = desc.freeze_rotation;
    b.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
    b.mass = std::max(desc.mass, kMinMass);
    b.drag = std::max(desc.drag, 0.0f);
    b.angular_drag = std::max(desc.angular_drag, 0.0f);
    b.user = desc.user;
    b.scale = desc.scale;
    b.descs = desc.shapes;
    b.shapes = w.build_shapes(b);
    btCollisionShape* root = b.shapes.back().get();
    if (desc.dynamic) {
        // There is no motion state, so poses are read from the body itself. The inertia is left at
        // zero here and filled in by configure_rigid().
        btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, root);
        auto rb = std::make_unique<btRigidBody>(info);
        b.rigid = rb.get();
        b.object = std::move(rb);
    } else {
        b.rigid = nullptr;
        b.object = std::make_unique<btCollisionObject>();
        b.object->setCollisionShape(root);
    }
    btCollisionObject* obj = b.object.get();
    // Has to precede insert(), since the pair filter finds the Body through this index as soon as
    // the object is added.
    obj->setUserIndex(static_cast<int>(slot));
    obj->setFriction(desc.friction);
    obj->setRestitution(desc.restitution);
    if (b.trigger) {
        // Bullet still generates contacts for the body, which collect_events() needs, but does not
        // push anything because of them.
        obj->setCollisionFlags(obj->getCollisionFlags() |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    const btTransform t(to_bt(normalized(desc.rotation)), to_bt(desc.position));
    if (b.rigid != nullptr) {
        w.configure_rigid(b);
        b.rigid->setCenterOfMassTransform(t);
    } else {
        obj->setWorldTransform(t);
    }
    w.insert(b);
    ++w.count;
    return Impl::make_id(slot, b.generation);
}

void PhysicsWorld::remove(BodyId id) {
    Impl& w = *impl_;
    Impl::Body* b = w.get(id);
    if (b == nullptr) return;
    // Leaves the world before the object and its shapes are freed, as both the waking of
    // neighbours and Bullet's removal still use them.
    if (b->enabled) w.take_out(*b);
    b->object.reset();
    b->rigid = nullptr;
    b->shapes.clear();
    b->prims.clear();
    b->descs.clear();
    b->alive = false;
    // From here on get() refuses the old id, even once the slot is in use again.
    b->generation = (b->generation + 1) & kGenerationMask;
    w.free_slots.push_back(static_cast<uint32_t>(b - w.slots.data()));
    --w.count;
}

bool PhysicsWorld::exists(BodyId id) const {
    return impl_->get(id) != nullptr;
}
size_t PhysicsWorld::body_count() const {
    return impl_->count;
}

uint64_t PhysicsWorld::user(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b != nullptr ? b->user : 0;
}

void PhysicsWorld::set_user(BodyId id, uint64_t user) {
    if (Impl::Body* b = impl_->get(id)) b->user = user;
}

void PhysicsWorld::set_transform(BodyId id, glm::vec3 position, glm::quat rotation) {
    if (Impl::Body* b = impl_->get(id)) impl_->teleport(*b, position, rotation, false);
}

// Differs from set_transform() just for kinematic bodies, which here gain a velocity from the
// change of pose and so push and carry what they touch.
void PhysicsWorld::move(BodyId id, glm::vec3 position, glm::quat rotation) {
    if (Impl::Body* b = impl_->get(id)) impl_->teleport(*b, position, rotation, true);
}

bool PhysicsWorld::get_transform(BodyId id, glm::vec3& position, glm::quat& rotation) const {
    const Impl::Body* b = impl_->get(id);
    if (b == nullptr) return false;
    const btTransform& t = b->object->getWorldTransform();
    position = to_glm(t.getOrigin());
    rotation = to_glm(t.getRotation());
    return true;
}

void PhysicsWorld::set_scale(BodyId id, glm::vec3 scale) {
    Impl::Body* b = impl_->get(id);
    if (b == nullptr || b->scale == scale) return;
    b->scale = scale;
    impl_->rebuild_shapes(*b);
}

void PhysicsWorld::set_shapes(BodyId id, const std::vector<ShapeDesc>& shapes) {
    Impl::Body* b = impl_->get(id);
    if (b == nullptr) return;
    b->descs = shapes;
    impl_->rebuild_shapes(*b);
}

void PhysicsWorld::set_layer(BodyId id, int layer) {
    Impl::Body* b = impl_->get(id);
    layer = std::clamp(layer, 0, kLayerCount - 1);
    if (b == nullptr || b->layer == layer) return;
    // The pair filter reads the layer, so it changes while the body is out and its pairs are made
    // again under the new one.
    impl_->reinsert(*b, [&] { b->layer = layer; });
}

// An unknown id also gives 0, which is a valid layer; use exists() to tell them apart.
int PhysicsWorld::layer(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b != nullptr ? b->layer : 0;
}

// A disabled body keeps its id, pose and settings but is in no broadphase tree, so it neither
// collides nor shows up in queries. Its touching pairs are dropped at the next step, and enabling
// it later can raise enter events again.
void PhysicsWorld::set_enabled(BodyId id, bool enabled) {
    Impl::Body* b = impl_->get(id);
    if (b == nullptr || b->enabled == enabled) return;
    b->enabled = enabled;
    if (enabled) {
        impl_->insert(*b);
        impl_->wake_neighbours(*b);
    } else {
        impl_->take_out(*b);
    }
}

bool PhysicsWorld::enabled(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b != nullptr && b->enabled;
}

glm::vec3 PhysicsWorld::velocity(BodyId id) const {
    const btRigidBody* rb = impl_->rigid(id);
    return rb != nullptr ? to_glm(rb->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::set_velocity(BodyId id, glm::vec3 velocity) {
    if (btRigidBody* rb = impl_->dynamic(id)) {
        rb->setLinearVelocity(to_bt(velocity));
        // A sleeping body is not simulated, so without waking it the new velocity would have no
        // effect.
        rb->activate(true);
    }
}

glm::vec3 PhysicsWorld::angular_velocity(BodyId id) const {
    const btRigidBody* rb = impl_->rigid(id);
    return rb != nullptr ? to_glm(rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::set_angular_velocity(BodyId id, glm::vec3 velocity) {
    if (btRigidBody* rb = impl_->dynamic(id)) {
        // The angular factor is 0 for a body with frozen rotation, which keeps it from being set
        // spinning.
        rb->setAngularVelocity(to_bt(velocity) * rb->getAngularFactor());
        rb->activate(true);
    }
}

// Goes through reinsert() because which pairs matter depends on whether the body is dynamic.
// Static bodies, having no rigid body, are left alone.
void PhysicsWorld::set_kinematic(BodyId id, bool kinematic) {
    Impl::Body* b = impl_->get(id);
    if (b == nullptr || b->rigid == nullptr || b->kinematic == kinematic) return;
    impl_->reinsert(*b, [&] {
        b->kinematic = kinematic;
        impl_->configure_rigid(*b);
    });
}

bool PhysicsWorld::is_kinematic(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b != nullptr && b->kinematic;
}

void PhysicsWorld::set_gravity(BodyId id, bool use_gravity) {
    Impl::Body* b = impl_->get(id);
    if (b == nullptr || b->rigid == nullptr) return;
    b->use_gravity = use_gravity;
    impl_->apply_gravity(*b);
    // A resting body would otherwise hang asleep after gravity is switched on, or stay put unaware
    // that it is off.
    if (!b->kinematic) b->rigid->activate(true);
}

void PhysicsWorld::set_mass(BodyId id, float mass) {
    Impl::Body* b = impl_->get(id);
    if (b == nullptr || b->rigid == nullptr) return;
    b->mass = std::max(mass, kMinMass);
    // The value is stored and used when configure_rigid() makes the body dynamic; setting it now
    // would give a kinematic body a finite mass and let contacts push it.
    if (b->kinematic) return;
    b->rigid->setMassProps(b->mass, Impl::local_inertia(*b));
    b->rigid->updateInertiaTensor();
    b->rigid->activate(true);
}

void PhysicsWorld::set_drag(BodyId id, float drag, float angular_drag) {
    if (Impl::Body* b = impl_->get(id)) {
        b->drag = std::max(drag, 0.0f);
        b->angular_drag = std::max(angular_drag, 0.0f);
    }
}

// Force and Acceleration add up until the next step and act over its length; Impulse and
// VelocityChange alter the velocity at once. Force and Impulse depend on mass, the other two
// cancel it: an acceleration of 3 on a mass of 2 is applied as a force of 6.
void PhysicsWorld::add_force(BodyId id, glm::vec3 force, ForceMode mode) {
    btRigidBody* rb = impl_->dynamic(id);
    if (rb == nullptr) return;
    rb->activate(true);
    const btVector3 f = to_bt(force);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            rb->applyCentralForce(f / rb->getInvMass());
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor());
            break;
    }
}

void PhysicsWorld::add_torque(BodyId id, glm::vec3 torque, ForceMode mode) {
    btRigidBody* rb = impl_->dynamic(id);
    if (rb == nullptr) return;
    rb->activate(true);
    const btVector3 t = to_bt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            // World inertia R * I * R^T times the wanted angular acceleration.
            const btMatrix3x3& r = rb->getWorldTransform().getBasis();
            // t * r is R^T * t, the torque vector in body space, where the inertia is a plain
            // vector of three factors.
            const btVector3 local = t * r;
            rb->applyTorque(r * (local * rb->getLocalInertia()));
            break;
        }
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
            break;
    }
}

// Pushes a body away from `centre`, fading linearly with the distance to its nearest point: force
// 100 with radius 10 at distance 4 gives 60. Static and kinematic bodies are ignored.
void PhysicsWorld::add_explosion_force(BodyId id, float force, glm::vec3 centre, float radius,
                                       float upwards_modifier, ForceMode mode) {
    Impl::Body* b = impl_->get(id);
    if (b == nullptr || !b->dynamic() || !(radius > 0.0f)) return;
    btRigidBody* rb = b->rigid;
    const glm::vec3 origin = to_glm(rb->getCenterOfMassPosition());
    const glm::vec3 at = b->prims.empty() ? origin : impl_->closest_point_on(*b, centre);
    const float distance = glm::length(at - centre);
    if (distance > radius) return;
    // Lowering the centre tilts the push upwards. The distance, and so the strength, is still
    // measured from the real centre.
    const glm::vec3 apparent = centre - glm::vec3(0.0f, upwards_modifier, 0.0f);
    glm::vec3 dir = at - apparent;
    // Centre inside the body: push from the centre through the body's middle.
    if (glm::dot(dir, dir) < 1e-12f) dir = origin - apparent;
    // Reached when the apparent centre also coincides with the centre of mass; normalizing a zero
    // vector would give NaN, so the push goes straight up.
    if (glm::dot(dir, dir) < 1e-12f) dir = glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 push = glm::normalize(dir) * (force * (1.0f - distance / radius));
    const btVector3 f = to_bt(push);
    // The lever arm from the centre of mass, so a push on an off-centre point also makes the body
    // spin.
    const btVector3 rel = to_bt(at - origin);
    rb->activate(true);
    switch (mode) {
        case ForceMode::Force:
            rb->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            rb->applyForce(f / rb->getInvMass(), rel);
            break;
        case ForceMode::Impulse:
            rb->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // Applied as an impulse scaled by mass, not as a plain velocity change, so the lever
            // arm still turns the body.
            rb->applyImpulse(f / rb->getInvMass(), rel);
            break;
    }
}

bool PhysicsWorld::is_sleeping(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    // Static solids carry the same Bullet state from insert(), so the dynamic() test is what keeps
    // them from being reported as sleeping.
    return b != nullptr && b->dynamic() && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::wake_up(BodyId id) {
    if (btRigidBody* rb = impl_->dynamic(id)) rb->activate(true);
}

std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction,
                                            float max_distance, uint32_t layer_mask,
                                            bool hit_triggers) const {
    Impl::RayQuery q;
    impl_->run_ray(q, origin, direction, max_distance, layer_mask, hit_triggers);
    return q.nearest;
}

std::vector<RayHit> PhysicsWorld::raycast_all(glm::vec3 origin, glm::vec3 direction,
                                              float max_distance, uint32_t layer_mask,
                                              bool hit_triggers) const {
    Impl::RayQuery q;
    q.collect_all = true;
    impl_->run_ray(q, origin, direction, max_distance, layer_mask, hit_triggers);
    // Equal distances are ordered by id, so the result does not depend on the layout of the
    // broadphase trees.
    std::sort(q.all.begin(), q.all.end(), [](const RayHit& x, const RayHit& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.body < y.body;
    });
    // A member of a local is not moved implicitly on return, so the move spares a copy of the
    // vector.
    return std::move(q.all);
}

std::vector<BodyId> PhysicsWorld::overlap_sphere(glm::vec3 centre, float radius,
                                                 uint32_t layer_mask, bool include_triggers) const {
    struct Query : btBroadphaseAabbCallback {
        const Impl* impl = nullptr;
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        uint32_t mask = 0;
        bool triggers = false;
        std::vector<BodyId> found;
        bool process(const btBroadphaseProxy* proxy) override {
            const Impl::Body& b = impl->body_of(proxy);
            if (((mask >> b.layer) & 1u) == 0 || (b.trigger && !triggers)) return true;
            const glm::vec3 p = impl->closest_point_on(b, centre);
            // The bounds test only finds candidates; a body counts if its nearest point lies
            // within the radius, touching included. Bodies without shapes are left out, since
            // their nearest point is merely their origin.
            if (!b.prims.empty() && glm::dot(p - centre, p - centre) <= radius * radius) {
                found.push_back(impl->id_of(b));
            }
            return true;
        }
    } q;
    // Refuses a negative or NaN radius; zero is allowed and asks what lies at the point.
    if (!(radius >= 0.0f)) return {};
    q.impl = impl_.get();
    q.centre = centre;
    q.radius = radius;
    q.mask = layer_mask;
    q.triggers = include_triggers;
    const btVector3 r(radius, radius, radius);
    impl_->broadphase.aabbTest(to_bt(centre) - r, to_bt(centre) + r, q);
    std::sort(q.found.begin(), q.found.end());
    return std::move(q.found);
}

void PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    // Cleared before the dt check, so a step of zero length leaves no events of the step before to
    // be delivered twice.
    w.events.clear();
    if (!(dt > 0.0f)) return;
    w.damp(dt);
    // No sub-steps: the caller's clock already fixes the step.
    w.world.stepSimulation(dt, 0, dt);
    w.collect_events();
}

// The next step() overwrites this list. Its ids may by then name bodies that have been removed,
// for which lookups give null results.
const std::vector<ContactEvent>& PhysicsWorld::enter_events() const {
    return impl_->events;
}

void PhysicsWorld::set_layers_collide(int a, int b, bool collide) {
    Impl& w = *impl_;
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    if (w.layers_touch(a, b) == collide) return;
    // Bodies on both layers leave the world under the old masks and return under the new ones, so
    // Bullet filters their pairs afresh. Layers and enabled flags do not change in between, so the
    // second loop puts back exactly what the first took out.
    for (Impl::Body& body : w.slots) {
        if (body.alive && body.enabled && (body.layer == a || body.layer == b)) w.take_out(body);
    }
    if (collide) {
        // Both directions are written to keep the table symmetric: for layers 2 and 5, bit 5 of
        // entry 2 and bit 2 of entry 5.
        w.layer_masks[a] |= 1u << b;
        w.layer_masks[b] |= 1u << a;
    } else {
        w.layer_masks[a] &= ~(1u << b);
        w.layer_masks[b] &= ~(1u << a);
    }
    for (Impl::Body& body : w.slots) {
        if (body.alive && body.enabled && (body.layer == a || body.layer == b)) w.insert(body);
    }
}

bool PhysicsWorld::layers_collide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return impl_->layers_touch(a, b);
}

}  // namespace engine::physics
