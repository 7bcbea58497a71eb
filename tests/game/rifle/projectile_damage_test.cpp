// The projectile damage component: what a contact does, in order, and the blast.
#include <gmock/gmock.h>

#include "engine/core/world_internal.h"
#include "engine/physics/components.h"
#include "game/core/names.h"
#include "game/rifle/Damage.h"
#include "game/rifle/damage_receiver.h"
#include "tests/game/enemies/combat_fixture.h"

namespace test {
namespace {

using game::Damage;
using ::testing::ElementsAre;

// A destructible's damage receiver, noting each amount.
class DamageTaker : public engine::NodeScript {
    ENGINE_SCRIPT(DamageTaker)
  public:
    // The list is a function static, so all takers write to the same one and it outlives the
    // nodes. The fixture empties it before each test, and the table tests empty it after each
    // case.
    static std::vector<std::string>& taken() {
        static std::vector<std::string> t;
        return t;
    }
    // The amount is cut to a whole number, so 49.5 would be noted as 49. Tests that depend on
    // fractions look at the receiver's own state instead.
    void damage_is(float d) {
        taken().push_back(node().name() + " " + std::to_string(static_cast<int>(d)));
    }
};

// Builds projectiles and bodies that can be hurt, and hands contacts straight to the damage
// component. A test thereby decides which contact happens and when, without waiting for the
// physics to find it.
class ProjectileDamageTest : public CombatTest {
  protected:
    void SetUp() override {
        CombatTest::SetUp();
        DamageTaker::taken().clear();
    }
    // Carries the "Bullet" tag unless the test changes it, and names "test_blast" as its effect,
    // which the tests later count as a node called "Blast". The blast radius is left to each
    // explosive test.
    Damage* projectile(int damage, bool explosive = false) {
        auto* n = world.create_node("Projectile");
        n->set_tag(game::tags::Bullet);
        auto* d = n->add_script<Damage>();
        d->damage = damage;
        d->Explosive = explosive;
        d->Effect.name = "test_blast";
        return d;
    }
    // The node notes messages as a recorder and damage as a taker. It gets no collider here: a
    // direct touch() needs none, but a test whose blast must find the body adds one.
    engine::SceneNode* body(const std::string& name, const char* tag, glm::vec3 at = glm::vec3(0)) {
        auto* n = tagged_recorder(name, tag);
        n->add_script<DamageTaker>();
        n->transform().set_position(at);
        return n;
    }
    void touch(Damage* d, engine::SceneNode* other) {
        engine::WorldInternals(world).deliver_contact_enter(*d, *other);
    }
};

// Checks three separate results of one contact: whether the other body is hurt, whether the
// projectile ends and whether soldiers are alarmed. They don't go together: at 100 damage a
// "Particle" body is neither hurt nor ends the projectile, yet the alarm still goes out.
TEST_F(ProjectileDamageTest, ContactHurtsEndsAndAlarms) {
    struct Case {
        const char* tag;
        int damage;
        bool ended;
        std::vector<std::string> taken;
        std::vector<std::string> heard;  // by the touched node and two soldiers elsewhere
    };
    // The 80 and 81 rows fix the edge of the alarm: a hit of 80 stays quiet and 81 is heard by
    // both soldiers.
    const Case cases[] = {
        {"Untagged", 20, true, {"Other 20"}, {}},
        {"Particle", 20, false, {}, {}},
        {"Bullet", 20, false, {}, {}},  // its own tag
        // "explode" without a blast centre reaches no receiver that needs one.
        {"Enemy", 20, true, {"Other 20"}, {}},
        {"building_blocker", 20, true, {"Other 20"}, {}},
        {"Untagged", 80, true, {"Other 80"}, {}},
        {"Untagged", 81, true, {"Other 81"}, {"explode Soldier A", "explode Soldier B"}},
        {"Particle", 100, false, {}, {"explode Soldier A", "explode Soldier B"}},
    };
    for (const Case& c : cases) {
        tagged_recorder("Soldier A", game::tags::enemy_soldier);
        tagged_recorder("Soldier B", game::tags::enemy_soldier);
        auto* d = projectile(c.damage);
        auto* other = body("Other", c.tag);
        touch(d, other);
        EXPECT_EQ(d->node().destroyed(), c.ended) << c.tag << " " << c.damage;
        EXPECT_EQ(DamageTaker::taken(), c.taken) << c.tag << " " << c.damage;
        EXPECT_EQ(said(), c.heard) << c.tag << " " << c.damage;
        DamageTaker::taken().clear();
        // Soldiers left from this case would hear the next one's alarm, so everything goes and one
        // step runs before new nodes of the same names are made.
        for (engine::SceneNode* r : world.roots()) world.destroy(r);
        steps(1);
    }
}

// The struck volume is a child of the soldier, so the outcome depends on three tags: the
// projectile's, the volume's and the parent's.
TEST_F(ProjectileDamageTest, ASoldierTakesABulletBodysHitByItsOwnRuleOnly) {
    // The soldier counts a "Bullet" body touching its hit volume itself; the projectile ends
    // there without hurting the volume a second time. A projectile of another tag hurts it.
    struct Case {
        const char* projectile_tag;
        const char* soldier_tag;
        std::vector<std::string> taken;
    };
    // Live and dead soldiers spare the volume alike. Changing either the projectile's tag or the
    // parent's tag brings the 20 damage back.
    const Case cases[] = {
        {game::tags::Bullet, game::tags::enemy_soldier, {}},
        {game::tags::Bullet, game::tags::dead_soldier, {}},
        {"Untagged", game::tags::enemy_soldier, {"Head 20"}},
        {game::tags::Bullet, "Untagged", {"Head 20"}},  // an "Enemy" volume of no soldier
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.projectile_tag << " on " << c.soldier_tag);
        auto* soldier = world.create_node("Soldier");
        soldier->set_tag(c.soldier_tag);
        auto* head = body("Head", game::tags::Enemy);
        head->set_parent(soldier, false);
        auto* d = projectile(20);
        // Replaces the "Bullet" tag that projectile() has just set.
        d->node().set_tag(c.projectile_tag);
        touch(d, head);
        EXPECT_TRUE(d->node().destroyed());
        EXPECT_EQ(DamageTaker::taken(), c.taken);
        DamageTaker::taken().clear();
        for (engine::SceneNode* r : world.roots()) world.destroy(r);
        steps(1);
    }
}

// The blast is centred on the origin with radius 5. Near at distance 3 and Crate at 2 lie inside
// it, and Far at 9 lies outside.
TEST_F(ProjectileDamageTest, ExplosiveContactHurtsEverythingInTheBlastOnceAndShowsIt) {
    auto* d = projectile(50, true);
    d->ExplosionRadius = 5;
    auto* near = body("Near", "Untagged", {0, 0, 3});
    near->add_script<engine::SphereCollider>();
    auto* crate = body("Crate", "Untagged", {2, 0, 0});
    crate->add_script<engine::BoxCollider>();
    auto* rb = crate->add_script<engine::Rigidbody>();
    // Without gravity the crate has no fall mixed into the motion checked at the end.
    rb->useGravity = false;
    body("Far", "Untagged", {0, 0, 9})->add_script<engine::SphereCollider>();
    // Runs after the colliders are added and before the contact, so the physics has had a step
    // with them when the blast looks for bodies.
    steps(1);
    touch(d, near);
    touch(d, crate);  // a second contact of an ended projectile does nothing more
    std::vector<std::string> taken = DamageTaker::taken();
    // The order in which a blast reaches its bodies is not part of the check, so the notes are
    // sorted first.
    std::sort(taken.begin(), taken.end());
    // Near is both touched and inside the blast, yet it is noted once with 50: the contact does
    // not add a second hit.
    EXPECT_THAT(taken, ElementsAre("Crate 50", "Near 50"));
    EXPECT_EQ(count_named("Blast"), 1);
    steps(2);
    // The crate stands at x = 2 from a blast at x = 0, so a push outwards gives a positive x
    // velocity.
    EXPECT_GT(rb->velocity().x, 0);  // pushed away from the blast
}

TEST_F(ProjectileDamageTest, BlastHurtsARigidBodyOnceHoweverManyOfItsCollidersItReaches) {
    // A soldier's head and body volumes are two colliders, each passing damage on, of one
    // kinematic rigid body; two loose crates beside it are two bodies.
    auto* soldier = world.create_node("Soldier");
    // The rigid body sits on the parent alone, which makes the two child colliders parts of a
    // single body.
    soldier->add_script<engine::Rigidbody>()->isKinematic = true;
    for (const char* part : {"Head", "Torso"}) {
        auto* v = body(part, game::tags::Enemy, {0, part[0] == 'H' ? 1.7f : 0.8f, 0});
        v->set_parent(soldier, false);
        v->add_script<engine::SphereCollider>()->radius = 0.3f;
    }
    for (float x : {3.0f, -3.0f})
        body(x > 0 ? "Crate R" : "Crate L", "Untagged", {x, 0, 0})
            ->add_script<engine::BoxCollider>();
    steps(1);
    auto* d = projectile(30, true);
    d->ExplosionRadius = 6;
    d->transform().set_position({0, 1, 1});
    // Sets the blast off directly, with no contact, so no struck body gets special treatment.
    d->Active();
    std::vector<std::string> taken = DamageTaker::taken();
    std::sort(taken.begin(), taken.end());
    // Four colliders are in reach. Counting each would give four notes; counting the soldier once
    // gives three. "Crate" sorts before "Head" and "Torso", so the soldier's part comes last.
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0], "Crate L 30");
    EXPECT_EQ(taken[1], "Crate R 30");
    EXPECT_THAT(taken[2], ::testing::EndsWith(" 30"));  // the head or the torso, not both
}

// The damage of 100 is above the alarm limit and the projectile explodes, so the contact, the
// blast and the warning all come into play in one touch.
TEST_F(ProjectileDamageTest, ARocketStrikingASoldierSparesItInItsBlast) {
    // The soldier takes the strike by its own rule; the blast and the warning of a strong hit
    // go on to what stands near and to the other soldiers.
    auto* soldier = tagged_recorder("Soldier", game::tags::enemy_soldier);
    tagged_recorder("Other soldier", game::tags::enemy_soldier);
    soldier->add_script<engine::Rigidbody>()->isKinematic = true;
    auto* head = body("Head", game::tags::Enemy, {0, 1.7f, 0});
    head->set_parent(soldier, false);
    head->add_script<engine::SphereCollider>()->radius = 0.3f;
    body("Crate", "Untagged", {3, 0, 0})->add_script<engine::BoxCollider>();
    steps(1);
    auto* d = projectile(100, true);
    d->ExplosionRadius = 6;
    // Puts the rocket on the surface of the head's sphere, 0.3 from its centre. The crate is about
    // 3.5 away, well inside the radius of 6.
    d->transform().set_position({0, 1.7f, 0.3f});
    touch(d, head);
    EXPECT_TRUE(d->node().destroyed());
    EXPECT_THAT(DamageTaker::taken(), ElementsAre("Crate 100"));
    // The struck soldier is a recorder too, so a warning sent to it would show up here.
    EXPECT_THAT(said(), ElementsAre("explode Other soldier"));
}

// With HitedActive off, a contact neither hurts nor ends the projectile, and TimeActive alone
// decides when it goes.
TEST_F(ProjectileDamageTest, ProjectileThatContactDoesNotEndLivesItsTime) {
    auto* d = projectile(20);
    d->HitedActive = false;
    d->TimeActive = 0.5f;
    auto* other = body("Other", "Untagged");
    touch(d, other);
    EXPECT_FALSE(d->node().destroyed());
    EXPECT_TRUE(DamageTaker::taken().empty());
    // Just past the 0.5 set above, so the time has run out.
    play(0.52);
    EXPECT_EQ(count_named("Projectile"), 0);
}

TEST_F(ProjectileDamageTest, DestructibleFallsBelowOneAndLeavesItsWreck) {
    struct Case {
        std::vector<float> hits;
        bool standing;
    };
    // The rows fit a starting health of 100: 50 and 49 leave 1, which stands, while 50 and 49.5
    // leave 0.5, which falls.
    const Case cases[] = {
        {{50, 49}, true}, {{50, 49.5f}, false}, {{100}, false}, {{30, 30, 30}, true}};
    for (const Case& c : cases) {
        auto* n = world.create_node("Jeep");
        auto* r = n->add_script<game::damage_receiver>();
        r->Effect.name = "test_blast";
        for (float h : c.hits) r->damage_is(h);
        EXPECT_EQ(!n->destroyed(), c.standing) << c.hits.size();
        // The wreck is counted by name across the world, so a fallen case has to be wiped before
        // the next one starts.
        EXPECT_EQ(count_named("Blast"), c.standing ? 0 : 1) << c.hits.size();
        for (engine::SceneNode* root : world.roots()) world.destroy(root);
        steps(1);
    }
}

// The jeep has 150 health, so the first rocket leaves 50 and the second fells it. If contact and
// blast both counted, the first would already take 200.
TEST_F(ProjectileDamageTest, RocketBlastReachesAVehicleThroughItsCollider) {
    auto* jeep = world.create_node("Jeep");
    jeep->transform().set_position({0, 0, 3});
    jeep->add_script<engine::BoxCollider>()->size = {2, 2, 4};
    jeep->add_script<game::damage_receiver>()->health = 150;
    steps(1);
    for (int i = 0; i < 2; ++i) {
        auto* d = projectile(100, true);
        d->ExplosionRadius = 8;
        touch(d, jeep);
        steps(1);
    }
    EXPECT_EQ(count_named("Jeep"), 0);
}

}  // namespace
}  // namespace test

using test::DamageTaker;
// Binds the method to its message name, so that damage sent by name reaches the taker.
ENGINE_REGISTER(DamageTaker, engine::NodeScript) {
    r.method<&DamageTaker::damage_is>("damage_is");
}
