// Colliders and rigid bodies on scene nodes, through the PhysicsSystem and the query facade.
#include <gmock/gmock.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/scene_file.h"
#include "engine/core/world_internal.h"
#include "engine/physics/components.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "tests/engine/core/world_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace test {

// Records the enter events its node receives, by the other node's name.
class PhysicsProbe : public engine::NodeScript {
    ENGINE_SCRIPT(PhysicsProbe)
  public:
    std::vector<std::string> triggers, contacts;
    // Also records contacts here when set: a list the test owns outlives the probe's node.
    std::vector<std::string>* contact_log = nullptr;

  protected:
    void on_trigger_enter(engine::SceneNode& other) override { triggers.push_back(other.name()); }
    void on_contact_enter(engine::SceneNode& other) override {
        contacts.push_back(other.name());
        if (contact_log) contact_log->push_back(other.name());
    }
};

ENGINE_REGISTER(PhysicsProbe, engine::NodeScript) {}

// Destroys its victim when its node touches something.
class ContactKiller : public engine::NodeScript {
    ENGINE_SCRIPT(ContactKiller)
  public:
    engine::NodeRef victim;

  protected:
    void on_contact_enter(engine::SceneNode&) override {
        if (engine::SceneNode* v = victim.get()) engine::world().destroy(v);
    }
};

ENGINE_REGISTER(ContactKiller, engine::NodeScript) {}

// Ends its own node on the first trigger it enters, as a bullet does on impact.
class SelfEnder : public engine::NodeScript {
    ENGINE_SCRIPT(SelfEnder)
  public:
    int* enters = nullptr;  // the test's count: it outlives the node

  protected:
    void on_trigger_enter(engine::SceneNode&) override {
        if (enters) ++*enters;
        engine::world().destroy(&node());
    }
};

ENGINE_REGISTER(SelfEnder, engine::NodeScript) {}

namespace {

constexpr uint32_t kAllButLayer8 = ~(1u << 8);

class PhysicsBindingTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::internals(world).add_system(&engine::physics_system());
    }

    engine::SceneNode* box(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1),
                           engine::SceneNode* parent = nullptr) {
        engine::SceneNode* n = world.create_node(name, parent);
        n->transform().set_position(pos);
        n->add_script<engine::BoxCollider>()->size = size;
        return n;
    }
    engine::Rigidbody* rigid(engine::SceneNode* n, bool kinematic = false) {
        auto* rb = n->add_script<engine::Rigidbody>();
        rb->isKinematic = kinematic;
        return rb;
    }
    engine::SceneNode* load(const std::string& text) {
        engine::LoadError error;
        auto parsed = engine::parse_scene_text(text, "physics.json", error);
        EXPECT_TRUE(parsed) << error.message;
        if (!parsed) return nullptr;
        auto roots = engine::instantiate_scene(world, *parsed, nullptr, error);
        EXPECT_TRUE(roots) << error.message;
        return roots && !roots->empty() ? roots->front() : nullptr;
    }
    // The hit of a ray that must hit something (a failure and an empty hit otherwise).
    engine::RaycastHit must_hit(glm::vec3 origin, glm::vec3 dir) {
        auto hit = engine::raycast(origin, dir);
        if (!hit) ADD_FAILURE() << "the ray hit nothing";
        return hit.value_or(engine::RaycastHit{});
    }
    std::string ray_name(glm::vec3 origin, glm::vec3 dir, uint32_t mask = ~0u,
                         bool triggers = false) {
        auto hit = engine::raycast(origin, dir, 100.0f, mask, triggers);
        return hit ? hit->node->name() : "none";
    }
};

TEST_F(PhysicsBindingTest, RayMaskSkipsLayerAndFindsTheNodeBehind) {
    engine::SceneNode* front = box("front", {0, 0, 5});
    front->set_layer(8);
    box("back", {0, 0, 10});
    EXPECT_EQ(ray_name({0, 0, 0}, {0, 0, 1}), "front");
    auto hit = engine::raycast({0, 0, 0}, {0, 0, 1}, 1500.0f, kAllButLayer8);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node->name(), "back");
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit->collider, hit->node->get_script<engine::BoxCollider>());
    EXPECT_EQ(hit->rigidbody, nullptr);
    // A layer changed by a script counts at once.
    front->set_layer(0);
    EXPECT_EQ(ray_name({0, 0, 0}, {0, 0, 1}, kAllButLayer8), "front");

    auto all = engine::raycast_all({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].node->name(), "front");
    EXPECT_EQ(all[1].node->name(), "back");
}

TEST_F(PhysicsBindingTest, RayRightAfterAMoveMeetsTheNodeAtItsNewPlace) {
    // Static, kinematic and dynamic bodies, moved by their own node or by an ancestor.
    enum class Kind { Static, Kinematic, Dynamic };
    for (Kind kind : {Kind::Static, Kind::Kinematic, Kind::Dynamic}) {
        for (bool via_parent : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << static_cast<int>(kind) << " parent " << via_parent);
            engine::SceneNode* holder = world.create_node("holder");
            engine::SceneNode* target = box("target", {0, 0, 5}, glm::vec3(1), holder);
            if (kind != Kind::Static) {
                auto* rb = rigid(target, kind == Kind::Kinematic);
                rb->useGravity = false;
            }
            frames(1);
            EXPECT_EQ(ray_name({0, 0, 0}, {0, 0, 1}), "target");
            if (via_parent) {
                holder->transform().set_position({10, 0, 0});
            } else {
                target->transform().set_position({10, 0, 5});
            }
            EXPECT_EQ(ray_name({0, 0, 0}, {0, 0, 1}), "none");
            auto hit = engine::raycast({10, 0, 0}, {0, 0, 1});
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->node, target);
            EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
            // Scale counts too: a box twice as deep starts half a unit nearer.
            target->transform().set_local_scale({1, 1, 2});
            hit = engine::raycast({10, 0, 0}, {0, 0, 1});
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
            world.destroy(holder);
            frames(1);
            EXPECT_EQ(engine::physics_system().body_count(), 0u);
        }
    }
}

TEST_F(PhysicsBindingTest, FallingBoxFromASceneFileLandsAndContactsOnce) {
    engine::SceneNode* root = load(R"({"format": 1, "nodes": [
        {"id": "level", "name": "Level"},
        {"id": "ground", "parent": "level", "name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}},
                        {"type": "PhysicsProbe"}]},
        {"id": "crate", "parent": "level", "name": "Crate", "position": [0, 3, 0],
         "components": [{"type": "Rigidbody", "fields": {"mass": 2, "angularDrag": 0.5}},
                        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                        {"type": "PhysicsProbe"}]}]})");
    ASSERT_TRUE(root);
    engine::SceneNode* crate = world.find_path("Level/Crate");
    engine::SceneNode* ground = world.find_path("Level/Ground");
    auto* rb = crate->get_script<engine::Rigidbody>();
    EXPECT_EQ(rb->mass, 2.0f);
    EXPECT_EQ(crate->get_script<engine::BoxCollider>()->attached_rigidbody(), rb);

    frames(20);
    EXPECT_LT(crate->transform().position().y, 3.0f);
    EXPECT_LT(rb->velocity().y, -1.0f);
    frames(160);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 0.05f);
    EXPECT_THAT(crate->get_script<PhysicsProbe>()->contacts, ElementsAre("Ground"));
    EXPECT_THAT(ground->get_script<PhysicsProbe>()->contacts, ElementsAre("Crate"));
    EXPECT_THAT(crate->get_script<PhysicsProbe>()->triggers, IsEmpty());
}

TEST_F(PhysicsBindingTest, MoverThroughATriggerEntersOncePerEntryOnBothNodes) {
    // A kinematic body moved by its node or by move_position, and a plain collider moved by
    // its node, each pass through a trigger zone twice.
    enum class Mover { KinematicNode, KinematicMovePosition, StaticNode };
    for (Mover how : {Mover::KinematicNode, Mover::KinematicMovePosition, Mover::StaticNode}) {
        SCOPED_TRACE(static_cast<int>(how));
        engine::SceneNode* zone = box("zone", {0, 0, 0}, glm::vec3(2));
        zone->get_script<engine::BoxCollider>()->isTrigger = true;
        auto* zone_probe = zone->add_script<PhysicsProbe>();
        // Scenery placed overlapping the zone never moves, so it never enters.
        box("floor", {0, -1, 0}, {10, 1, 10});
        engine::SceneNode* ball = world.create_node("ball");
        ball->transform().set_position({-4, 0, 0});
        ball->add_script<engine::SphereCollider>()->radius = 0.25f;
        auto* ball_probe = ball->add_script<PhysicsProbe>();
        engine::Rigidbody* rb = how == Mover::StaticNode ? nullptr : rigid(ball, true);
        auto go = [&](float to_x) {
            const float from_x = ball->transform().position().x;
            for (int i = 1; i <= 40; ++i) {
                const glm::vec3 p(from_x + (to_x - from_x) * i / 40.0f, 0, 0);
                if (how == Mover::KinematicMovePosition) {
                    rb->move_position(p);
                } else {
                    ball->transform().set_position(p);
                }
                world.step_frame(0.02);
            }
            frames(2);
        };
        go(4);
        EXPECT_THAT(zone_probe->triggers, ElementsAre("ball"));
        EXPECT_THAT(ball_probe->triggers, ElementsAre("zone"));
        EXPECT_NEAR(ball->transform().position().x, 4.0f, 1e-4f);
        go(-4);
        EXPECT_THAT(zone_probe->triggers, ElementsAre("ball", "ball"));
        EXPECT_THAT(ball_probe->triggers, ElementsAre("zone", "zone"));
        EXPECT_THAT(zone_probe->contacts, IsEmpty());
        world.destroy(zone);
        world.destroy(ball);
        world.destroy(world.find_name("floor"));
        frames(1);
    }
}

TEST_F(PhysicsBindingTest, CompoundGathersChildCollidersAndReportsOnItsNode) {
    // A rigid body with its shape on a child, and a trigger child riding along, like a
    // soldier with a hit volume.
    box("ground", {0, -0.5f, 0}, {20, 1, 20});
    engine::SceneNode* body = world.create_node("body");
    body->transform().set_position({0, 2, 0});
    auto* body_probe = body->add_script<PhysicsProbe>();
    engine::SceneNode* hull = box("hull", {0, 2.5f, 0}, {1, 1, 1}, body);
    auto* hull_probe = hull->add_script<PhysicsProbe>();
    // It overlaps the hull, which must stay silent.
    engine::SceneNode* sense = box("sense", {1.5f, 2, 0}, {4, 1, 1}, body);
    sense->get_script<engine::BoxCollider>()->isTrigger = true;
    auto* rb = rigid(body);
    rb->freezeRotation = true;
    EXPECT_EQ(hull->get_script<engine::Collider>()->attached_rigidbody(), rb);

    auto hit = engine::raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, hull);
    EXPECT_EQ(hit->rigidbody, rb);
    EXPECT_EQ(ray_name({3, 10, 0}, {0, -1, 0}), "ground");
    EXPECT_EQ(ray_name({3, 10, 0}, {0, -1, 0}, ~0u, true), "sense");

    // The child's bottom, half a unit below it and level with the body's node, lands on the
    // ground.
    frames(150);
    EXPECT_NEAR(body->transform().position().y, 0.0f, 0.03f);
    EXPECT_NEAR(hull->transform().position().y, 0.5f, 0.03f);
    EXPECT_THAT(hull_probe->contacts, ElementsAre("ground"));
    EXPECT_THAT(body_probe->contacts, ElementsAre("ground"));
    // The trigger child followed and overlapped the ground on the way down.
    EXPECT_NEAR(sense->transform().position().y, 0.0f, 0.03f);
    EXPECT_THAT(body_probe->triggers, ElementsAre("ground"));
    EXPECT_EQ(ray_name({3, 10, 0}, {0, -1, 0}, ~0u, true), "sense");

    // Without the rigid body the colliders become static bodies of their own.
    world.destroy_script(rb);
    EXPECT_EQ(hull->get_script<engine::Collider>()->attached_rigidbody(), nullptr);
    hit = engine::raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_EQ(hit->node, hull);
}

TEST_F(PhysicsBindingTest, ReparentedColliderChangesOwner) {
    engine::SceneNode* cart = box("cart", {0, 0, 0});
    auto* rb = rigid(cart, true);
    engine::SceneNode* holder = world.create_node("holder");
    engine::SceneNode* crate = box("crate", {0, 0, 5}, glm::vec3(1), holder);
    EXPECT_EQ(must_hit({0, 0, 2}, {0, 0, 1}).rigidbody, nullptr);
    // Under the rigid body, straight or through an ancestor, and away again.
    crate->set_parent(cart);
    EXPECT_EQ(must_hit({0, 0, 2}, {0, 0, 1}).rigidbody, rb);
    crate->set_parent(holder);
    EXPECT_EQ(must_hit({0, 0, 2}, {0, 0, 1}).rigidbody, nullptr);
    holder->set_parent(cart);
    const engine::RaycastHit hit = must_hit({0, 0, 2}, {0, 0, 1});
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.node, crate);
    cart->transform().set_position({10, 0, 0});
    frames(2);
    EXPECT_EQ(ray_name({10, 0, 2}, {0, 0, 1}), "crate");
    EXPECT_EQ(ray_name({0, 0, 2}, {0, 0, 1}), "none");
}

TEST_F(PhysicsBindingTest, ExplosionPushesRigidBodiesAwayFromItsCentre) {
    box("ground", {0, -0.5f, 0}, {40, 1, 40});
    engine::SceneNode* crate = box("crate", {2, 0.5f, 0});
    rigid(crate);
    engine::SceneNode* wall = box("wall", {-2, 0.5f, 0});
    frames(10);
    const glm::vec3 before = crate->transform().position();
    // As a rocket does: every rigid body within the radius gets the push.
    int pushed = 0;
    for (engine::Collider* c : engine::overlap_sphere({0, 0.5f, 0}, 5.0f)) {
        if (engine::Rigidbody* rb = c->attached_rigidbody()) {
            rb->add_explosion_force(1000.0f, {0, 0.5f, 0}, 5.0f, 3.0f);
            ++pushed;
        }
    }
    EXPECT_EQ(pushed, 1);
    frames(10);
    const glm::vec3 after = crate->transform().position();
    EXPECT_GT(after.x, before.x + 0.5f);
    EXPECT_GT(after.y, before.y);  // the upward modifier lifts it
    EXPECT_EQ(wall->transform().position(), glm::vec3(-2, 0.5f, 0));
}

TEST_F(PhysicsBindingTest, ColliderThatStopsBeingLiveLetsRaysPass) {
    enum class How { DestroyScript, Disable, DeactivateParent, DestroyNode };
    for (How how : {How::DestroyScript, How::Disable, How::DeactivateParent, How::DestroyNode}) {
        SCOPED_TRACE(static_cast<int>(how));
        engine::SceneNode* holder = world.create_node("holder");
        engine::SceneNode* scenery = world.create_node("scenery", holder);
        scenery->transform().set_position({0, 0, 5});
        auto* mesh = scenery->add_script<engine::MeshCollider>();
        mesh->size = {4, 4, 1};
        box("back", {0, 0, 10});
        EXPECT_EQ(ray_name({1.5f, 0, 0}, {0, 0, 1}), "scenery");
        switch (how) {
            case How::DestroyScript:
                world.destroy_script(mesh);
                break;
            case How::Disable:
                mesh->set_enabled(false);
                break;
            case How::DeactivateParent:
                holder->set_active(false);
                break;
            case How::DestroyNode:
                world.destroy(scenery);
                frames(1);
                break;
        }
        EXPECT_EQ(ray_name({1.5f, 0, 0}, {0, 0, 1}), "none");
        EXPECT_EQ(ray_name({0, 0, 0}, {0, 0, 1}), "back");
        if (how == How::Disable) {
            mesh->set_enabled(true);
            EXPECT_EQ(ray_name({1.5f, 0, 0}, {0, 0, 1}), "scenery");
        }
        world.destroy(holder);
        world.destroy(world.find_name("back"));
        frames(1);
        EXPECT_EQ(engine::physics_system().body_count(), 0u);
    }
}

TEST_F(PhysicsBindingTest, FieldEditsTakeEffectAtTheNextStep) {
    engine::SceneNode* wall = box("wall", {0, 0, 5});
    auto* shape = wall->get_script<engine::BoxCollider>();
    engine::SceneNode* crate = box("crate", {5, 3, 0});
    auto* rb = rigid(crate, true);
    frames(3);
    EXPECT_NEAR(crate->transform().position().y, 3.0f, 1e-5f);

    shape->size = {1, 1, 3};
    rb->isKinematic = false;
    frames(3);
    EXPECT_NEAR(must_hit({0, 0, 0}, {0, 0, 1}).distance, 3.5f, 1e-4f);
    EXPECT_LT(crate->transform().position().y, 3.0f);

    shape->isTrigger = true;
    frames(3);
    EXPECT_EQ(ray_name({0, 0, 0}, {0, 0, 1}), "none");
    EXPECT_EQ(ray_name({0, 0, 0}, {0, 0, 1}, ~0u, true), "wall");
}

TEST_F(PhysicsBindingTest, DriverReachesRigidbodyMethodsByName) {
    engine::SceneNode* crate = box("crate", {0, 3, 0});
    auto* rb = rigid(crate);
    rb->useGravity = false;
    EXPECT_TRUE(world.call(rb, "set_velocity", glm::vec3(0, 0, 2)));
    EXPECT_TRUE(world.call(rb, "add_force", glm::vec3(100, 0, 0)));
    frames(3);
    engine::json v;
    EXPECT_TRUE(world.call(rb, "velocity", {}, &v));
    ASSERT_TRUE(v.is_array());
    EXPECT_NEAR(v[0].get<float>(), 2.0f, 1e-3f);  // 100 N for one 0.02 s step on 1 kg
    EXPECT_NEAR(v[2].get<float>(), 2.0f, 1e-3f);
    EXPECT_TRUE(world.call(rb, "move_position", glm::vec3(7, 0, 0)));
    frames(2);
    EXPECT_NEAR(crate->transform().position().x, 7.0f, 0.1f);
}

TEST_F(PhysicsBindingTest, AContactReachesEveryReceiverThoughAnEarlierOneDestroysTheOther) {
    // Two balls land on a pad in the same step. The first ball's contact destroys the second
    // ball: the pad still hears both landings, and the destroyed ball's own scripts hear
    // nothing more.
    engine::SceneNode* pad = box("pad", {0, -0.5f, 0}, {20, 1, 20});
    auto* pad_probe = pad->add_script<PhysicsProbe>();
    std::vector<engine::SceneNode*> balls;
    for (int i = 0; i < 2; ++i) {
        engine::SceneNode* b = world.create_node("ball" + std::to_string(i));
        b->transform().set_position({i * 3.0f, 0.5f, 0});
        b->add_script<engine::SphereCollider>()->radius = 0.25f;
        rigid(b);
        balls.push_back(b);
    }
    // Events come sorted by body, so the first ball's arrives first.
    balls[0]->add_script<ContactKiller>()->victim = balls[1]->ref();
    // The second ball is removed with its probe by the end of that frame.
    std::vector<std::string> second_contacts;
    balls[1]->add_script<PhysicsProbe>()->contact_log = &second_contacts;
    const engine::NodeRef second_ball = balls[1]->ref();
    for (int i = 0; i < 100 && pad_probe->contacts.empty(); ++i) world.step_frame(0.02);
    EXPECT_THAT(pad_probe->contacts, ElementsAre("ball0", "ball1"));
    EXPECT_EQ(second_ball.get(), nullptr);
    EXPECT_THAT(second_contacts, IsEmpty());
    frames(1);
    EXPECT_EQ(balls[0]->get_script<ContactKiller>()->victim.get(), nullptr);
}

TEST_F(PhysicsBindingTest, ABulletEndingItselfOnImpactIsStillFeltOnceByWhatItHit) {
    // A trigger ball ends itself when it enters a target, whichever side hears the contact
    // first; the target, a compound whose collider sits on a child node, hears it once on
    // both of its nodes.
    for (bool bullet_made_first : {true, false}) {
        SCOPED_TRACE(bullet_made_first ? "bullet made first" : "target made first");
        auto make_bullet = [&] {
            engine::SceneNode* b = world.create_node("bullet");
            b->transform().set_position({-3, 0, 0});
            auto* c = b->add_script<engine::SphereCollider>();
            c->radius = 0.1f;
            c->isTrigger = true;
            rigid(b, true);
            return b;
        };
        engine::SceneNode* bullet = bullet_made_first ? make_bullet() : nullptr;
        engine::SceneNode* target = world.create_node("target");
        rigid(target, true);
        auto* target_probe = target->add_script<PhysicsProbe>();
        engine::SceneNode* volume = box("volume", {0, 0, 0}, glm::vec3(1), target);
        auto* volume_probe = volume->add_script<PhysicsProbe>();
        if (!bullet) bullet = make_bullet();
        int enters = 0;
        bullet->add_script<SelfEnder>()->enters = &enters;
        const engine::NodeRef bullet_ref = bullet->ref();
        for (int i = 1; i <= 30 && bullet_ref.get(); ++i) {
            bullet->transform().set_position({-3 + i * 0.2f, 0, 0});
            world.step_frame(0.02);
        }
        EXPECT_EQ(bullet_ref.get(), nullptr);
        EXPECT_EQ(enters, 1);
        EXPECT_THAT(target_probe->triggers, ElementsAre("bullet"));
        EXPECT_THAT(volume_probe->triggers, ElementsAre("bullet"));
        world.destroy(target);
        frames(1);
    }
}

}  // namespace
}  // namespace test
