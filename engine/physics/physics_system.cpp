/*
 * Keeps the live colliders and Rigidbodies of a world matched with bodies in the physics backend.
 * Registration only queues components; apply_structure then finds owners, places colliders and
 * rebuilds compounds, and push_transforms passes on node moves and, during a step, field edits.
 * physics_step adds move targets, the simulation, the write-back to nodes and the contact events,
 * while queries only call sync first. Each body has a record in recs_ and an entry in watch_ under
 * the same slot, and that slot is stored as the body's user value, which leads from a backend id
 * back to its colliders.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <limits>
#include <memory>

#include "engine/core/node.h"
#include "engine/core/services.h"
#include "engine/core/world_internal.h"
#include "engine/physics/shape_geometry.h"

namespace engine {

namespace {

// Exact comparison is enough here, since fields nobody edited give the very same numbers again.
bool same_shape(const physics::ShapeDesc& a, const physics::ShapeDesc& b) {
    return a.kind == b.kind && a.size == b.size && a.center == b.center;
}

// Order counts, because the index of a shape is also the index of its collider in the body record.
bool same_shapes(const std::vector<physics::ShapeDesc>& a,
                 const std::vector<physics::ShapeDesc>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!same_shape(a[i], b[i])) return false;
    return true;
}

// Removes every element equal to value and keeps the order of the rest. A value that is not in the
// list changes nothing, so callers need not look first.
template <class T>
void erase_value(std::vector<T>& v, const T& value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

// Null for a destroyed script or one of another type; the type test is what makes the static_cast
// valid.
template <class T>
T* script_of(const std::unique_ptr<NodeScript>& s) {
    return !s->destroyed() && s->type().is_a(T::static_type()) ? static_cast<T*>(s.get()) : nullptr;
}

}  // namespace

// ---- Binding to worlds ------------------------------------------------------------------

PhysicsSystem& physics_system(World& world) {
    return world.services().get<PhysicsSystem>();
}

PhysicsSystem& physics_system() {
    return physics_system(World::current());
}

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {}

PhysicsSystem::~PhysicsSystem() {
    detach_all();
}

// Cuts the links from components back to this object. A component that outlives it then finds
// system_ null and skips its own removal.
void PhysicsSystem::detach_all() {
    auto reset = [](Collider* c) {
        c->system_ = nullptr;
        c->owner_ = nullptr;
        c->slot_ = -1;
        c->pending_ = false;
    };
    for (Collider* c : pending_colliders_) reset(c);
    for (BodyRec& rec : recs_)
        for (Collider* c : rec.colliders)
            if (c) reset(c);
    for (Rigidbody* rb : rigidbodies_) {
        // A member waiting for its first rebuild has left the pending list and is in no record
        // yet, so only this list reaches it.
        for (Collider* c : rb->members_) reset(c);
        rb->members_.clear();
        rb->system_ = nullptr;
        rb->slot_ = -1;
        rb->dirty_ = false;
    }
    pending_colliders_.clear();
    rigidbodies_.clear();
    recs_.clear();
}

// ---- Registration -----------------------------------------------------------------------

void PhysicsSystem::add_collider(Collider* c) {
    c->system_ = this;
    c->pending_ = true;
    pending_colliders_.push_back(c);
    // The work waits for the next apply_structure, so enabling several colliders of one Rigidbody
    // leads to one rebuild instead of one each.
    structure_dirty_ = true;
}

void PhysicsSystem::remove_collider(Collider* c) {
    // A pending collider has no body or owner yet, so leaving the queue is all it needs. A placed
    // one has to give up its body or its share in a compound.
    if (c->pending_) {
        erase_value(pending_colliders_, c);
        c->pending_ = false;
    } else {
        unplace(c);
    }
    c->system_ = nullptr;
}

void PhysicsSystem::add_rigidbody(Rigidbody* rb) {
    rb->system_ = this;
    rb->slot_ = -1;
    rb->dirty_ = false;
    rb->applied_ = rb->current();
    rigidbodies_.push_back(rb);
    // Remembered separately so that apply_structure can search the nodes below it for colliders
    // that were already placed under another owner or none.
    new_rigidbodies_.push_back(rb);
    structure_dirty_ = true;
}

void PhysicsSystem::remove_rigidbody(Rigidbody* rb) {
    // The lists hold plain pointers, so the component has to leave all three before it can go
    // away.
    erase_value(rigidbodies_, rb);
    erase_value(new_rigidbodies_, rb);
    erase_value(dirty_rigidbodies_, rb);
    if (rb->slot_ >= 0) free_rec(rb->slot_);
    rb->slot_ = -1;
    // Its colliders look for a new owner (or become static) at the next sync.
    for (Collider* c : rb->members_) {
        // Triggers riding along with a solid body have bodies of their own, which go too. A member
        // of the primary body still names the slot freed above; free_rec returns early for a slot
        // that is already empty.
        if (c->slot_ >= 0 && !recs_[c->slot_].primary) free_rec(c->slot_);
        c->slot_ = -1;
        c->owner_ = nullptr;
        c->pending_ = true;
        pending_colliders_.push_back(c);
    }
    rb->members_.clear();
    rb->dirty_ = false;
    rb->system_ = nullptr;
    structure_dirty_ = true;
}

void PhysicsSystem::node_destroyed(SceneNode& node) {
    // Components leave in on_disable; this catches any that were still registered.
    for (const auto& s : node.script_slots()) {
        if (!s->type().is_a(Collider::static_type()) && !s->type().is_a(Rigidbody::static_type()))
            continue;
        if (s->type().is_a(Collider::static_type())) {
            auto* c = static_cast<Collider*>(s.get());
            if (c->system_ == this) remove_collider(c);
        } else {
            auto* rb = static_cast<Rigidbody*>(s.get());
            if (rb->system_ == this) remove_rigidbody(rb);
        }
    }
}

// ---- Structure --------------------------------------------------------------------------

int PhysicsSystem::new_rec() {
    // Freed slots are used again first, so the lists grow only when no gap is left.
    if (!free_recs_.empty()) {
        const int slot = free_recs_.back();
        free_recs_.pop_back();
        return slot;
    }
    // Both lists grow together to keep their indices equal. Growing may move the records, so
    // callers take references into recs_ only after this call.
    recs_.emplace_back();
    watch_.emplace_back();
    return static_cast<int>(recs_.size()) - 1;
}

// Removes the backend body and empties its slot for reuse. Other slots keep their numbers, which
// colliders, Rigidbodies and the backend's user values refer to.
void PhysicsSystem::free_rec(int slot) {
    BodyRec& rec = recs_[slot];
    // Without this return, a slot freed twice would enter the free list twice and later be given
    // to two bodies.
    if (rec.id == physics::kNoBody) return;
    physics_.remove(rec.id);
    rec = BodyRec{};
    watch_[slot] = Watch{};
    free_recs_.push_back(slot);
}

// Walks from the collider's own node up through the parents, so the nearest Rigidbody wins. Only
// those registered with this system count, which leaves out disabled ones.
Rigidbody* PhysicsSystem::find_owner(const Collider* c) const {
    for (const SceneNode* n = &c->node(); n; n = n->parent()) {
        for (const auto& s : n->script_slots()) {
            Rigidbody* rb = script_of<Rigidbody>(s);
            if (rb && rb->system_ == this) return rb;
        }
    }
    return nullptr;
}

void PhysicsSystem::apply_structure() {
    if (!structure_dirty_) return;
    // Cleared before the work, because unplace may set it again below. That costs at most one more
    // pass, which finds the lists empty.
    structure_dirty_ = false;
    // A new Rigidbody takes over the colliders below it that an outer one or none owned.
    auto fresh = std::move(new_rigidbodies_);
    new_rigidbodies_.clear();
    for (Rigidbody* rb : fresh) {
        if (rb->system_ != this) continue;
        // The stack takes the place of recursion and visits the Rigidbody's node and everything
        // below it.
        std::vector<SceneNode*> stack{&rb->node()};
        while (!stack.empty()) {
            SceneNode* n = stack.back();
            stack.pop_back();
            for (const auto& s : n->script_slots()) {
                Collider* c = script_of<Collider>(s);
                // Pending colliders are skipped because they are about to be placed anyway. A
                // collider under a nearer Rigidbody keeps its owner, since find_owner still
                // returns that one.
                if (!c || c->system_ != this || c->pending_ || find_owner(c) == c->owner_) continue;
                unplace(c);
                c->pending_ = true;
                pending_colliders_.push_back(c);
            }
            for (SceneNode* child : n->children()) stack.push_back(child);
        }
    }
    // Placing comes before rebuilding, because place marks the owners dirty. A body that gains
    // five colliders here is then rebuilt once, with all five.
    auto pending = std::move(pending_colliders_);
    pending_colliders_.clear();
    for (Collider* c : pending)
        if (c->system_ == this && c->pending_) place(c);
    auto dirty = std::move(dirty_rigidbodies_);
    dirty_rigidbodies_.clear();
    for (Rigidbody* rb : dirty)
        if (rb->system_ == this && rb->dirty_) rebuild(rb);
}

// Records the collider's state as placed, which later checks compare with to notice edits, and
// finds its owner. With an owner it joins the members and gets its slot in the rebuild; without
// one it gets a body of its own at once.
void PhysicsSystem::place(Collider* c) {
    c->pending_ = false;
    c->trigger_ = c->isTrigger;
    c->desc_ = c->shape();
    c->version_ = c->node().transform().version();
    c->slot_ = -1;
    c->owner_ = find_owner(c);
    if (Rigidbody* rb = c->owner_) {
        rb->members_.push_back(c);
        // The flag keeps a Rigidbody from entering the dirty list twice.
        if (!rb->dirty_) {
            rb->dirty_ = true;
            dirty_rigidbodies_.push_back(rb);
        }
    } else {
        c->slot_ = add_single(c, nullptr);
    }
}

// Undoes place. A collider with its own body frees it, whether static or a trigger riding along.
// One that is part of a compound leaves its shape behind until the owner is rebuilt. The caller
// decides whether it is queued again.
void PhysicsSystem::unplace(Collider* c) {
    if (Rigidbody* rb = c->owner_) {
        erase_value(rb->members_, c);
        if (c->slot_ >= 0) {
            BodyRec& rec = recs_[c->slot_];
            if (rec.primary) {
                // The shape stays until the rebuild; nothing may reach this collider through it.
                for (Collider*& m : rec.colliders)
                    if (m == c) m = nullptr;
                if (!rb->dirty_) {
                    rb->dirty_ = true;
                    dirty_rigidbodies_.push_back(rb);
                }
                structure_dirty_ = true;
            } else {
                free_rec(c->slot_);
            }
        }
    } else if (c->slot_ >= 0) {
        free_rec(c->slot_);
    }
    c->owner_ = nullptr;
    c->slot_ = -1;
}

// Makes a body for one collider: a static one without an owner, or a trigger that rides along with
// a solid Rigidbody. The shape goes in unscaled with the scale beside it, unlike in a compound,
// where compound_shape has already worked the scale into the shape.
int PhysicsSystem::add_single(Collider* c, Rigidbody* owner) {
    SceneNode& node = c->node();
    const Transform& t = node.transform();
    const int slot = new_rec();
    BodyRec& rec = recs_[slot];
    rec.node = &node;
    rec.rb = owner;
    rec.trigger = c->trigger_;
    // A mirrored node has a negative scale, but the size of the shape needs the positive one: -2
    // becomes 2.
    rec.scale = glm::abs(t.lossy_scale());
    watch_[slot] = {&node, t.version(), node.layer(), false};
    rec.colliders = {c};
    rec.shapes = {c->desc_};
    physics::BodyDesc d;
    d.shapes = rec.shapes;
    d.position = t.position();
    d.rotation = t.rotation();
    d.scale = rec.scale;
    d.layer = node.layer();
    d.trigger = rec.trigger;
    // Event and query code reads the slot back from the backend to find this record.
    d.user = static_cast<uint64_t>(slot);
    rec.id = physics_.add(d);
    c->shape_index_ = 0;
    return slot;
}

// Expresses a collider's shape in the axes of the Rigidbody's node, with the scale already
// applied, so that shapes from several nodes can form one body.
physics::ShapeDesc PhysicsSystem::compound_shape(const Collider* c,
                                                 const SceneNode& rb_node) const {
    physics::ShapeDesc d = c->shape();
    const Transform& ct = c->node().transform();
    const glm::vec3 s = glm::abs(ct.lossy_scale());
    bool turned = false;
    glm::mat3 rel(1.0f);
    if (&c->node() == &rb_node) {
        // On the same node the frames agree and only the scale matters: a centre of (0, 1, 0)
        // under scale 2 becomes (0, 2, 0).
        d.center *= s;
    } else {
        const Transform& rt = rb_node.transform();
        const glm::quat inv = glm::inverse(rt.rotation());
        // Goes through world space and back without dividing by the Rigidbody's scale, so
        // distances stay in world units. With the body at (10, 0, 0) and unturned, a centre at
        // (12, 1, 0) in the world becomes (2, 1, 0).
        d.center = inv * (ct.transform_point(d.center) - rt.position());
        const glm::quat q = inv * ct.rotation();
        // q and -q are the same rotation, so w near 1 or near -1 both mean that the collider is
        // not turned against the body.
        turned = std::abs(std::abs(q.w) - 1.0f) > 1e-6f;
        rel = glm::mat3_cast(q);
    }
    switch (d.kind) {
        case physics::ShapeKind::Box: {
            // Kept apart from d.size, which the loop below overwrites while it still needs all
            // three extents. Extents (4, 2, 1) turned a quarter about y become (1, 2, 4).
            const glm::vec3 e = d.size * s;
            if (!turned) {
                d.size = e;
                break;
            }
            // The box around the turned box, in the body's axes.
            for (int i = 0; i < 3; ++i)
                d.size[i] = std::abs(rel[0][i]) * e.x + std::abs(rel[1][i]) * e.y +
                            std::abs(rel[2][i]) * e.z;
            break;
        }
        case physics::ShapeKind::Sphere:
            // A radius of 0.5 under scale (1, 3, 2) becomes 1.5.
            d.size.x *= std::max({s.x, s.y, s.z});
            break;
        case physics::ShapeKind::Capsule:
        case physics::ShapeKind::Cylinder:
            // Radius 0.5 and height 2 under scale (1, 3, 2) become radius 1 and height 6.
            d.size.x *= std::max(s.x, s.z);
            d.size.y *= s.y;
            break;
    }
    return d;
}

// Brings the backend in line with the current members. It sorts them into solids and triggers,
// drops separate bodies that no longer fit, then removes, updates or recreates the primary body,
// and last gives the remaining triggers bodies of their own.
void PhysicsSystem::rebuild(Rigidbody* rb) {
    rb->dirty_ = false;
    erase_value(rb->members_, static_cast<Collider*>(nullptr));
    std::vector<Collider*> solids, triggers;
    for (Collider* c : rb->members_) (c->trigger_ ? triggers : solids).push_back(c);
    // With solid colliders the rigid body is solid and its triggers ride along as separate
    // bodies; with none it is a trigger rigid body.
    const bool trigger_body = solids.empty();
    const std::vector<Collider*>& shaped = trigger_body ? triggers : solids;
    for (Collider* c : rb->members_) {
        const bool own_body = c->slot_ >= 0 && !recs_[c->slot_].primary;
        const bool wants_own_body = c->trigger_ && !trigger_body;
        // A trigger that already has its own body and still needs one keeps it. The other members
        // lose their slot here and get a new one below.
        if (own_body && wants_own_body) continue;
        if (own_body) free_rec(c->slot_);
        c->slot_ = -1;
    }

    SceneNode& node = rb->node();
    const Transform& t = node.transform();
    std::vector<physics::ShapeDesc> shapes;
    for (Collider* c : shaped) shapes.push_back(compound_shape(c, node));

    const Rigidbody::Applied want = rb->current();
    // A Rigidbody without colliders has no body at all.
    if (shaped.empty()) {
        if (rb->slot_ >= 0) free_rec(rb->slot_);
        rb->slot_ = -1;
    } else if (rb->slot_ >= 0 && recs_[rb->slot_].trigger == trigger_body &&
               rb->applied_.freeze_rotation == want.freeze_rotation) {
        // The body stays as it is, and its shapes are only sent when they differ.
        BodyRec& rec = recs_[rb->slot_];
        if (!same_shapes(rec.shapes, shapes)) physics_.set_shapes(rec.id, shapes);
        rec.shapes = std::move(shapes);
        rec.colliders = shaped;
    } else {
        // A change between solid and trigger, or of the rotation lock, needs a new body. The
        // velocities are read before the old one is freed, so that the motion carries on.
        glm::vec3 v(0.0f), w(0.0f);
        if (rb->slot_ >= 0) {
            v = physics_.velocity(recs_[rb->slot_].id);
            w = physics_.angular_velocity(recs_[rb->slot_].id);
            free_rec(rb->slot_);
        }
        const int slot = new_rec();
        BodyRec& rec = recs_[slot];
        rec.node = &node;
        rec.rb = rb;
        rec.primary = true;
        rec.trigger = trigger_body;
        rec.colliders = shaped;
        watch_[slot] = {&node, t.version(), node.layer(), false};
        rec.shapes = std::move(shapes);
        // No scale is set, because the compound shapes already contain it.
        physics::BodyDesc d;
        d.shapes = rec.shapes;
        d.position = t.position();
        d.rotation = t.rotation();
        d.layer = node.layer();
        d.trigger = trigger_body;
        d.dynamic = true;
        d.mass = want.mass;
        d.kinematic = want.kinematic;
        d.use_gravity = want.use_gravity;
        d.drag = want.drag;
        d.angular_drag = want.angular_drag;
        d.freeze_rotation = want.freeze_rotation;
        d.user = static_cast<uint64_t>(slot);
        rec.id = physics_.add(d);
        rb->slot_ = slot;
        // A kinematic body follows its node or its targets, so it takes over no velocity.
        if (!want.kinematic) {
            physics_.set_velocity(rec.id, v);
            physics_.set_angular_velocity(rec.id, w);
        }
    }
    rb->applied_ = want;
    if (rb->slot_ >= 0) {
        // When a child node moves, the version of the Rigidbody's node need not change. This flag
        // makes push_transforms look at the record each time.
        watch_[rb->slot_].child_colliders = std::any_of(
            shaped.begin(), shaped.end(), [&](Collider* c) { return &c->node() != &node; });
    }
    // The index stored here equals the place of the collider in rec.colliders and of its shape in
    // the body, which make_hit uses to name the collider that was hit.
    for (size_t i = 0; i < shaped.size(); ++i) {
        shaped[i]->slot_ = rb->slot_;
        shaped[i]->shape_index_ = static_cast<int>(i);
        shaped[i]->version_ = shaped[i]->node().transform().version();
    }
    if (!trigger_body) {
        // Triggers that kept their body above still have a slot and are passed over.
        for (Collider* c : triggers)
            if (c->slot_ < 0) c->slot_ = add_single(c, rb);
    }
}

// ---- Transforms and fields --------------------------------------------------------------

void PhysicsSystem::sync() {
    // Read first, since apply_structure clears the flag.
    const bool restructured = structure_dirty_;
    apply_structure();
    // With the same epoch no node has moved since the last push, so a series of queries in a still
    // scene pays for the push once.
    if (!restructured && world_.transform_epoch() == synced_epoch_) return;
    // Field edits are left for the physics step; a query brings only structure, poses, scales and
    // layers up to date.
    push_transforms(false);
    synced_epoch_ = world_.transform_epoch();
}

// Compares the fields with the values last applied and sends only what changed.
void PhysicsSystem::apply_rigidbody_fields(Rigidbody* rb) {
    const Rigidbody::Applied want = rb->current();
    // Without a body there is nothing to change yet; the rebuild that makes one reads the fields
    // itself.
    if (rb->slot_ < 0 || want == rb->applied_) return;
    if (want.freeze_rotation != rb->applied_.freeze_rotation) {
        // The backend fixes the rotation lock at creation: make the body again.
        rebuild(rb);
        return;
    }
    const physics::BodyId id = recs_[rb->slot_].id;
    if (want.mass != rb->applied_.mass) physics_.set_mass(id, want.mass);
    if (want.drag != rb->applied_.drag || want.angular_drag != rb->applied_.angular_drag)
        physics_.set_drag(id, want.drag, want.angular_drag);
    if (want.use_gravity != rb->applied_.use_gravity) physics_.set_gravity(id, want.use_gravity);
    if (want.kinematic != rb->applied_.kinematic) physics_.set_kinematic(id, want.kinematic);
    rb->applied_ = want;
}

void PhysicsSystem::push_transforms(bool fields) {
    if (fields) {
        for (size_t i = 0; i < rigidbodies_.size(); ++i) apply_rigidbody_fields(rigidbodies_[i]);
    }
    for (size_t i = 0; i < watch_.size(); ++i) {
        const Watch& w = watch_[i];
        if (!w.node) continue;
        // Comparing the small watch entry first leaves the records of unmoved nodes alone. Bodies
        // with colliders on child nodes are always looked at.
        if (w.child_colliders || w.node->transform().version() != w.version ||
            w.node->layer() != w.layer)
            push_rec(static_cast<int>(i));
    }
    // A collider that changed owner, or turned into a trigger or back, takes another body.
    if (fields) {
        for (BodyRec& rec : recs_)
            if (rec.id != physics::kNoBody) push_fields(rec, reowned_);
    }
    if (reowned_.empty()) return;
    auto moved = std::move(reowned_);
    reowned_.clear();
    for (Collider* c : moved) {
        // A collider can be listed twice, for a new parent and for a changed isTrigger. After the
        // first pass it is pending, so the second does nothing.
        if (c->system_ != this || c->pending_) continue;
        unplace(c);
        c->pending_ = true;
        pending_colliders_.push_back(c);
        structure_dirty_ = true;
    }
    // Places the moved colliders now, so that the step or query that follows already sees them in
    // their new bodies.
    apply_structure();
}

// Looks for edited collider fields on one body. Colliders whose isTrigger changed are only
// collected: unplacing them here would alter the list being walked, or empty the record itself.
void PhysicsSystem::push_fields(BodyRec& rec, std::vector<Collider*>& retyped) {
    for (Collider* c : rec.colliders) {
        if (!c) continue;
        if (c->isTrigger != c->trigger_) {
            retyped.push_back(c);
            continue;
        }
        const physics::ShapeDesc d = c->shape();
        if (same_shape(d, c->desc_)) continue;
        c->desc_ = d;
        // A compound has to be put together again from all its members, while a body with a single
        // collider can take the new shape directly.
        if (rec.primary) {
            if (!rec.rb->dirty_) {
                rec.rb->dirty_ = true;
                dirty_rigidbodies_.push_back(rec.rb);
            }
            structure_dirty_ = true;
        } else {
            rec.shapes = {d};
            physics_.set_shapes(rec.id, rec.shapes);
        }
    }
}

// Sends the layer, pose and shapes of one record to the backend as far as they changed. Colliders
// whose nearest Rigidbody is now another one are gathered in reowned_, which push_transforms works
// off after its loops.
void PhysicsSystem::push_rec(int slot) {
    BodyRec& rec = recs_[slot];
    Watch& w = watch_[slot];
    const SceneNode& node = *rec.node;
    const Transform& t = node.transform();
    const uint64_t v = t.version();
    if (node.layer() != w.layer) {
        w.layer = node.layer();
        physics_.set_layer(rec.id, w.layer);
    }
    if (!rec.primary) {
        if (v == w.version) return;
        w.version = v;
        // Remembered for deliver_events, which passes over overlaps between static bodies that
        // have never moved.
        rec.moved = true;
        // A move may be a change of parent, under a Rigidbody or away from one.
        if (Collider* c = rec.colliders[0]; c && find_owner(c) != c->owner_) reowned_.push_back(c);
        physics_.move(rec.id, t.position(), t.rotation());
        const glm::vec3 scale = glm::abs(t.lossy_scale());
        if (scale != rec.scale) {
            rec.scale = scale;
            physics_.set_scale(rec.id, scale);
        }
        return;
    }
    // Each collider stores the version of its node as placed, which shows a moved child even when
    // the Rigidbody's own node stood still.
    bool members_moved = false;
    for (Collider* c : rec.colliders) {
        if (c && &c->node() != &node && c->node().transform().version() != c->version_) {
            members_moved = true;
            break;
        }
    }
    if (v == w.version && !members_moved) return;
    if (v != w.version) {
        w.version = v;
        rec.moved = true;
        // A kinematic body travels to the new pose and can push things on its way, while a dynamic
        // one is put there directly.
        if (physics_.is_kinematic(rec.id)) {
            physics_.move(rec.id, t.position(), t.rotation());
        } else {
            physics_.set_transform(rec.id, t.position(), t.rotation());
        }
    }
    // Shapes are relative to the Rigidbody's node, so a child moving against it or a change of
    // scale alters them.
    std::vector<physics::ShapeDesc> shapes;
    shapes.reserve(rec.colliders.size());
    for (Collider* c : rec.colliders) {
        if (!c) return;  // a rebuild is pending and will redo the shapes
        const uint64_t cv = c->node().transform().version();
        if (&c->node() != &node && cv != c->version_ && find_owner(c) != rec.rb)
            reowned_.push_back(c);
        shapes.push_back(compound_shape(c, node));
        c->version_ = cv;
    }
    if (!same_shapes(shapes, rec.shapes)) {
        rec.shapes = std::move(shapes);
        physics_.set_shapes(rec.id, rec.shapes);
    }
}

// Hands requested poses to the bodies. It runs after push_transforms, so a target wins over a move
// of the node in the same step. The flags stay set, because write_back still needs them.
void PhysicsSystem::apply_targets() {
    for (Rigidbody* rb : rigidbodies_) {
        if (!rb->has_target_position_ && !rb->has_target_rotation_) continue;
        // write_back moves the node itself when there is no body.
        if (rb->slot_ < 0) continue;
        const Transform& t = rb->node().transform();
        // If only one half was requested, the other comes from the node, so move_position alone
        // leaves the rotation as it is.
        const glm::vec3 p = rb->has_target_position_ ? rb->target_position_ : t.position();
        const glm::quat q = rb->has_target_rotation_ ? rb->target_rotation_ : t.rotation();
        physics_.move(recs_[rb->slot_].id, p, q);
    }
}

// Copies the poses the step produced back to the nodes and uses up the move targets.
void PhysicsSystem::write_back() {
    for (Rigidbody* rb : rigidbodies_) {
        const bool target = rb->has_target_position_ || rb->has_target_rotation_;
        if (rb->slot_ < 0) {
            // Without a body the node just goes there.
            Transform& t = rb->node().transform();
            if (rb->has_target_position_) t.set_position(rb->target_position_);
            if (rb->has_target_rotation_) t.set_rotation(rb->target_rotation_);
            rb->has_target_position_ = rb->has_target_rotation_ = false;
            continue;
        }
        rb->has_target_position_ = rb->has_target_rotation_ = false;
        BodyRec& rec = recs_[rb->slot_];
        const bool kinematic = physics_.is_kinematic(rec.id);
        // Without a target, a kinematic body takes its pose from the node, so there is nothing to
        // bring back.
        if (kinematic && !target) continue;
        // A sleeping body has not moved; one with a target is still read, as it may have been
        // placed elsewhere.
        if (!kinematic && !target && physics_.is_sleeping(rec.id)) continue;
        glm::vec3 p;
        glm::quat q;
        if (!physics_.get_transform(rec.id, p, q)) continue;
        Transform& t = rec.node->transform();
        if (p != t.position()) t.set_position(p);
        if (q != t.rotation()) t.set_rotation(q);
        // Taken after the write, so the next push does not mistake this move for one made by a
        // script and send it back. The versions of child colliders follow for the same reason, as
        // they moved along with the node.
        watch_[rb->slot_].version = t.version();
        for (Collider* c : rec.colliders)
            if (c) c->version_ = c->node().transform().version();
    }
}

// The order matters. Structure comes first so that pushes find their bodies, pushes come before
// targets so that targets win, and the write-back comes before the events so that scripts see
// nodes where the step left them.
void PhysicsSystem::physics_step(double dt) {
    apply_structure();
    push_transforms(true);
    apply_targets();
    physics_.step(static_cast<float>(dt));
    write_back();
    // Everything was pushed before the step and the write-back matches the backend.
    synced_epoch_ = world_.transform_epoch();
    // Runs after the epoch is recorded, so that nodes moved by event handlers are noticed by the
    // next sync.
    deliver_events();
}

// ---- Events -----------------------------------------------------------------------------

Collider* PhysicsSystem::collider_at(const BodyRec& rec, glm::vec3 point) const {
    // With one collider there is nothing to choose between, and the pose need not be read.
    if (rec.colliders.size() == 1) return rec.colliders[0];
    // The backend names the bodies of a pair, not the shapes: take the shape nearest the
    // contact point.
    glm::vec3 p;
    glm::quat q;
    if (!physics_.get_transform(rec.id, p, q)) return nullptr;
    // Shapes are stored in the body's frame, so the point is brought there too. For an unturned
    // body at (5, 0, 0), the world point (6, 1, 0) becomes (1, 1, 0).
    const glm::vec3 local = glm::inverse(q) * (point - p);
    Collider* best = nullptr;
    float best_d2 = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < rec.colliders.size(); ++i) {
        if (!rec.colliders[i]) continue;
        const auto prim = physics::detail::make_primitive(rec.shapes[i], rec.scale);
        const glm::vec3 off = physics::detail::closest_point(prim, local) - local;
        const float d2 = glm::dot(off, off);
        // Of two equally near shapes the first one wins. If every entry is null the result is
        // null, and the event is dropped.
        if (d2 < best_d2) {
            best_d2 = d2;
            best = rec.colliders[i];
        }
    }
    return best;
}

void PhysicsSystem::deliver_events() {
    // Holds node references instead of pointers, because handlers that run earlier may destroy
    // nodes named in later deliveries.
    struct Delivery {
        NodeRef to;
        NodeRef other;
        bool trigger;
    };
    // All deliveries are gathered before the first script runs. Handlers can add and remove
    // bodies, which would disturb the records and the event list while they are being read.
    std::vector<Delivery> out;
    auto rec_of = [&](physics::BodyId id) -> const BodyRec* {
        const uint64_t slot = physics_.user(id);
        // The slot may be empty or hold another body by now, so the record counts only if it still
        // carries this id.
        if (slot >= recs_.size() || recs_[slot].id != id) return nullptr;
        return &recs_[slot];
    };
    for (const physics::ContactEvent& e : physics_.enter_events()) {
        const BodyRec* ra = rec_of(e.a);
        const BodyRec* rb = rec_of(e.b);
        if (!ra || !rb) continue;
        Collider* ca = collider_at(*ra, e.point);
        Collider* cb = collider_at(*rb, e.point);
        if (!ca || !cb) continue;
        // Parts of one Rigidbody, or colliders on one node, do not report each other. The null
        // test keeps two static bodies from passing as the same owner.
        if ((ra->rb && ra->rb == rb->rb) || &ca->node() == &cb->node()) continue;
        // Static triggers that overlap from the way a level is laid out stay silent until one of
        // them has moved.
        if (e.trigger && !ra->rb && !rb->rb && !ra->moved && !rb->moved) continue;
        // A node destroyed before this step (by an earlier step of the frame) keeps its body
        // until the end of the frame, but it no longer meets anything.
        if (ca->node().destroyed() || cb->node().destroyed()) continue;
        auto side = [&](const BodyRec& self, Collider* mine, const BodyRec& peer,
                        Collider* theirs) {
            SceneNode* other = &theirs->node();
            // In a solid contact the other side is named by its Rigidbody's node, in a trigger
            // overlap by the node of the collider itself.
            if (!e.trigger && peer.rb) other = &peer.rb->node();
            out.push_back({mine->node().ref(), other->ref(), e.trigger});
            // A collider on a child node reports to that node and to its Rigidbody's node, so
            // scripts in either place hear of the contact.
            if (self.rb && &self.rb->node() != &mine->node())
                out.push_back({self.rb->node().ref(), other->ref(), e.trigger});
        };
        side(*ra, ca, *rb, cb);
        side(*rb, cb, *ra, ca);
    }
    // The step's contacts are facts: a receiver destroying the other side (a bullet ending
    // itself on impact) does not take the contact from the receivers after it. A receiver
    // that is itself destroyed or made inactive hears nothing more.
    for (const Delivery& d : out) {
        SceneNode* to = d.to.get();
        if (!to || !to->active_in_hierarchy()) continue;
        // Fixed before the loop, so a script that a handler adds to this node does not receive the
        // contact that led to it.
        const size_t count = to->script_slots().size();
        for (size_t i = 0; i < count; ++i) {
            SceneNode* other = d.other.get();
            if (!other || !to->active_in_hierarchy()) break;
            NodeScript* s = to->script_slots()[i].get();
            if (s->destroyed() || !s->is_active_and_enabled()) continue;
            if (d.trigger) {
                internals(world_).deliver_trigger_enter(*s, *other);
            } else {
                internals(world_).deliver_contact_enter(*s, *other);
            }
        }
    }
}

// ---- Queries ----------------------------------------------------------------------------

RaycastHit PhysicsSystem::make_hit(const physics::RayHit& h) const {
    // Returned unfilled when the hit cannot be traced to a collider. Callers recognise this by the
    // null collider and drop the hit.
    RaycastHit out;
    if (h.user >= recs_.size()) return out;
    const BodyRec& rec = recs_[h.user];
    // The id check rejects a slot that holds another body by now, and the range check protects the
    // lookup by shape index.
    if (rec.id != h.body || h.shape < 0 || h.shape >= static_cast<int>(rec.colliders.size()))
        return out;
    Collider* c = rec.colliders[h.shape];
    if (!c) return out;
    out.node = &c->node();
    out.collider = c;
    out.rigidbody = rec.rb;
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
    return out;
}

std::optional<RaycastHit> PhysicsSystem::raycast(glm::vec3 origin, glm::vec3 direction,
                                                 float max_distance, uint32_t layer_mask,
                                                 bool hit_triggers) {
    sync();
    const auto h = physics_.raycast(origin, direction, max_distance, layer_mask, hit_triggers);
    if (!h) return std::nullopt;
    RaycastHit hit = make_hit(*h);
    if (!hit.collider) return std::nullopt;
    return hit;
}

std::vector<RaycastHit> PhysicsSystem::raycast_all(glm::vec3 origin, glm::vec3 direction,
                                                   float max_distance, uint32_t layer_mask,
                                                   bool hit_triggers) {
    sync();
    std::vector<RaycastHit> out;
    for (const auto& h :
         physics_.raycast_all(origin, direction, max_distance, layer_mask, hit_triggers)) {
        RaycastHit hit = make_hit(h);
        if (hit.collider) out.push_back(hit);
    }
    return out;
}

std::vector<Collider*> PhysicsSystem::overlap_sphere(glm::vec3 centre, float radius,
                                                     uint32_t layer_mask, bool include_triggers) {
    sync();
    std::vector<Collider*> out;
    for (physics::BodyId id :
         physics_.overlap_sphere(centre, radius, layer_mask, include_triggers)) {
        const uint64_t slot = physics_.user(id);
        if (slot >= recs_.size() || recs_[slot].id != id) continue;
        const BodyRec& rec = recs_[slot];
        // The backend has already found this body to touch the sphere, and with one collider that
        // settles which one it is.
        if (rec.colliders.size() == 1) {
            if (rec.colliders[0]) out.push_back(rec.colliders[0]);
            continue;
        }
        // Which colliders of a compound touch the sphere.
        glm::vec3 p;
        glm::quat q;
        physics_.get_transform(id, p, q);
        // Moves the sphere's centre into the body's frame, where the shapes are stored; the radius
        // is unaffected by turning and shifting.
        const glm::vec3 local = glm::inverse(q) * (centre - p);
        for (size_t i = 0; i < rec.colliders.size(); ++i) {
            if (!rec.colliders[i]) continue;
            const auto prim = physics::detail::make_primitive(rec.shapes[i], rec.scale);
            const glm::vec3 off = physics::detail::closest_point(prim, local) - local;
            // Compares squares to save a root: with radius 2, an offset of (1, 1, 1) gives 3
            // against 4 and counts as touching. A distance equal to the radius counts too.
            if (glm::dot(off, off) <= radius * radius) out.push_back(rec.colliders[i]);
        }
    }
    return out;
}

// The matrix is kept by the backend and concerns none of the records, so neither layer call needs
// a sync.
void PhysicsSystem::set_layers_collide(int a, int b, bool collide) {
    physics_.set_layers_collide(a, b, collide);
}

bool PhysicsSystem::layers_collide(int a, int b) const {
    return physics_.layers_collide(a, b);
}

}  // namespace engine
