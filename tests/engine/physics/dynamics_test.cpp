/*
 * Drives the physics world directly, without scene nodes, and checks how bodies move under
 * gravity, drag, forces, explosions and kinematic moves. A body is described, added, pushed and
 * stepped, then its velocity or position is compared with a value worked out by hand, or with a
 * bound where contacts or restarts make the exact figure less telling. Table-driven tests share
 * one world across their rows, so each row removes its body before the next is added at or near
 * the same place. Fifty steps of kStep make one second, which keeps many expected values short.
 */
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "tests/engine/physics/physics_fixture.h"

namespace test {

namespace {

// Gravity and angular drag are switched off so that a speed or spin measured later comes from what
// the test itself applies.
phys::BodyDesc floating(phys::ShapeDesc shape, glm::vec3 position, float mass = 1.0f) {
    phys::BodyDesc d = dynamic_desc(shape, position, mass);
    d.use_gravity = false;
    d.angular_drag = 0.0f;
    return d;
}

const char* mode_name(phys::ForceMode m) {
    switch (m) {
        case phys::ForceMode::Force:
            return "force";
        case phys::ForceMode::Impulse:
            return "impulse";
        case phys::ForceMode::VelocityChange:
            return "velocity change";
        case phys::ForceMode::Acceleration:
            return "acceleration";
    }
    // Reached only by a value outside the listed modes; with no default case, a compiler can warn
    // when a new mode lacks a name.
    return "";
}

}  // namespace

TEST_F(PhysicsTest, GravityActsOnDynamicBodiesThatUseIt) {
    struct Case {
        const char* name;
        bool dynamic, kinematic, gravity;
        float fall_speed;
        // Defaults to true so that only the shapeless row has to spell it out.
        bool shaped = true;
    };
    const Case cases[] = {
        {"dynamic", true, false, true, 9.81f},
        {"dynamic without shapes", true, false, true, 9.81f, false},
        {"gravity off", true, false, false, 0.0f},
        {"kinematic", true, true, true, 0.0f},
        {"static", false, false, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from the static description and switches on what it needs, so the flags
        // are the only difference besides the shapes.
        phys::BodyDesc d = static_desc(sphere_shape(0.5f), {0, 10, 0});
        if (!c.shaped) d.shapes.clear();
        d.dynamic = c.dynamic;
        d.kinematic = c.kinematic;
        d.use_gravity = c.gravity;
        const phys::BodyId body = world.add(d);
        run(50);
        // After one second the speed equals g. In the drop formula below, n dt is then 1 and falls
        // out: 9.81 * 0.02 * 51 / 2 is about 5.0, leaving y near 5.0.
        EXPECT_NEAR(world.velocity(body).y, -c.fall_speed, 1e-3f);
        // Semi-implicit Euler: the drop after n steps is g dt^2 n (n + 1) / 2.
        EXPECT_NEAR(position(body).y, 10.0f - c.fall_speed * kStep * 51.0f / 2.0f, 1e-3f);
        world.remove(body);
    }
}

TEST_F(PhysicsTest, GravityAndKinematicCanBeSwitchedOnTheFly) {
    const phys::BodyId body = world.add(floating(sphere_shape(0.5f), {0, 10, 0}));
    world.set_gravity(body, true);
    run(10);
    const glm::vec3 v = world.velocity(body);
    EXPECT_LT(v.y, -1.0f);
    world.set_gravity(body, false);
    run(10);
    EXPECT_NEAR(world.velocity(body).y, v.y, 1e-4f);

    // Gravity is on again before the switch, so the body holding still shows that kinematic
    // overrides it.
    world.set_gravity(body, true);
    world.set_kinematic(body, true);
    EXPECT_TRUE(world.is_kinematic(body));
    const float held = position(body).y;
    run(10);
    EXPECT_FLOAT_EQ(position(body).y, held);
    world.set_kinematic(body, false);
    run(10);
    // Ten steps from rest already drop about 0.22, so the bound holds whatever speed the body
    // resumes with.
    EXPECT_LT(position(body).y, held - 0.1f);
}

TEST_F(PhysicsTest, VelocityAndDragIntegrateOverOneSecond) {
    struct Case {
        float drag;
        float expected_speed;
    };
    // Drag divides the speed by 1 + drag * dt each step: with drag 1 that is 1.02 fifty times,
    // taking 3 down to about 1.11.
    for (const Case& c : {Case{0.0f, 3.0f}, Case{1.0f, 3.0f / std::pow(1.02f, 50.0f)}}) {
        SCOPED_TRACE(c.drag);
        phys::BodyDesc d = floating(sphere_shape(0.5f), {0, 0, 0});
        d.drag = c.drag;
        const phys::BodyId body = world.add(d);
        world.set_velocity(body, {3, 0, 0});
        world.set_angular_velocity(body, {0, glm::pi<float>(), 0});
        run(50);
        EXPECT_NEAR(world.velocity(body).x, c.expected_speed, 1e-4f);
        if (c.drag == 0.0f) {
            EXPECT_NEAR(position(body).x, 3.0f, 1e-4f);
            // The rotation is compared through the absolute dot product because q and -q stand for
            // the same rotation.
            glm::vec3 p;
            glm::quat r;
            world.get_transform(body, p, r);
            // Half a turn about y.
            EXPECT_NEAR(std::abs(glm::dot(r, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)))),
                        1.0f, 1e-4f);
        }
        world.remove(body);
    }
}

// A 2 kg ball of radius 0.5 (inertia 0.2) given (10, 0, 0) for one step.
TEST_F(PhysicsTest, ForceModesScaleByMassAndStep) {
    struct Case {
        phys::ForceMode mode;
        float speed;
        float spin;
    };
    // Force and Impulse are divided by the mass for speed and by the inertia for spin; Force and
    // Acceleration are also scaled by the step. Force gives 0.1 and 1, Impulse 5 and 50.
    const Case cases[] = {
        {phys::ForceMode::Force, 10.0f / 2.0f * kStep, 10.0f / 0.2f * kStep},
        {phys::ForceMode::Acceleration, 10.0f * kStep, 10.0f * kStep},
        {phys::ForceMode::Impulse, 10.0f / 2.0f, 10.0f / 0.2f},
        {phys::ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mode_name(c.mode));
        const phys::BodyId body = world.add(floating(sphere_shape(0.5f), {0, 0, 0}, 2.0f));
        world.add_force(body, {10, 0, 0}, c.mode);
        world.add_torque(body, {0, 10, 0}, c.mode);
        world.step(kStep);
        EXPECT_NEAR(world.velocity(body).x, c.speed, 1e-4f);
        EXPECT_NEAR(world.angular_velocity(body).y, c.spin, 1e-3f);
        // Forces last one step only.
        world.step(kStep);
        EXPECT_NEAR(world.velocity(body).x, c.speed, 1e-4f);
        world.remove(body);
    }
    // An impulse changes the velocity at once, so no step is needed before reading it: 10 / 4 =
    // 2.5 with the new mass.
    const phys::BodyId body = world.add(floating(sphere_shape(0.5f), {0, 0, 0}, 2.0f));
    world.set_mass(body, 4.0f);
    world.add_force(body, {10, 0, 0}, phys::ForceMode::Impulse);
    EXPECT_NEAR(world.velocity(body).x, 2.5f, 1e-5f);
}

// Explosion of force 10, radius 10 at the origin on 2 kg bodies, as impulses: the push is
// 10 * (1 - d / 10) at distance d of the body's nearest point.
TEST_F(PhysicsTest, ExplosionPushesAwayFallingOffWithDistance) {
    struct Case {
        const char* name;
        phys::ShapeDesc shape;
        glm::vec3 position;
        float upwards;
        glm::vec3 velocity;
    };
    // The near ball's closest point is 1.5 away: 10 * 0.85 / 2 kg = 4.25. The lifted row keeps
    // that strength, as the falloff still uses the real centre, and splits it by direction: 0.6
    // and 0.8 of 4.25.
    const Case cases[] = {
        {"near", sphere_shape(0.5f), {2, 0, 0}, 0.0f, {4.25f, 0, 0}},
        {"farther", sphere_shape(0.5f), {0, 0, 4}, 0.0f, {0, 0, 3.25f}},
        {"at the rim", sphere_shape(0.5f), {-10.4f, 0, 0}, 0.0f, {-0.05f, 0, 0}},
        {"outside", sphere_shape(0.5f), {12, 0, 0}, 0.0f, {0, 0, 0}},
        {"long box, nearest point", box_shape({4, 1, 1}), {5, 0, 0}, 0.0f, {3.5f, 0, 0}},
        // Apparent centre 2 m down: the push points along (1.5, 2, 0).
        {"lifted", sphere_shape(0.5f), {2, 0, 0}, 2.0f, {2.55f, 3.4f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const phys::BodyId body = world.add(floating(c.shape, c.position, 2.0f));
        world.add_explosion_force(body, 10.0f, {0, 0, 0}, 10.0f, c.upwards,
                                  phys::ForceMode::Impulse);
        const glm::vec3 v = world.velocity(body);
        EXPECT_NEAR(v.x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-4f);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-4f);
        world.remove(body);
    }
}

TEST_F(PhysicsTest, ExplosionForceModes) {
    struct Case {
        phys::ForceMode mode;
        float speed;
    };
    // The 8.5 is the push on a ball at distance 2 whose nearest point is 1.5 away.
    const Case cases[] = {
        {phys::ForceMode::Force, 8.5f / 2.0f * kStep},
        {phys::ForceMode::Acceleration, 8.5f * kStep},
        {phys::ForceMode::Impulse, 8.5f / 2.0f},
        {phys::ForceMode::VelocityChange, 8.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mode_name(c.mode));
        const phys::BodyId body = world.add(floating(sphere_shape(0.5f), {2, 0, 0}, 2.0f));
        world.add_explosion_force(body, 10.0f, {0, 0, 0}, 10.0f, 0.0f, c.mode);
        // Force and Acceleration show in the velocity only after a step; the other two modes are
        // unchanged by it.
        world.step(kStep);
        EXPECT_NEAR(world.velocity(body).x, c.speed, 1e-4f);
        world.remove(body);
    }
}

TEST_F(PhysicsTest, KinematicMoveCarriesVelocityAndPushes) {
    phys::BodyDesc d = floating(box_shape(glm::vec3(1.0f)), {0, 0, 0});
    d.kinematic = true;
    const phys::BodyId pusher = world.add(d);
    // The faces start 0.5 apart, so the pusher closes the gap in ten of its twenty moves and
    // shoves the crate for the rest.
    const phys::BodyId crate = world.add(floating(box_shape(glm::vec3(1.0f)), {1.5f, 0, 0}));
    for (int i = 1; i <= 20; ++i) {
        // The target is given anew before each step, and the velocity follows from the distance
        // covered: 0.05 / 0.02 = 2.5.
        world.move(pusher, {0.05f * i, 0, 0}, glm::quat(1, 0, 0, 0));
        world.step(kStep);
    }
    EXPECT_NEAR(world.velocity(pusher).x, 0.05f / kStep, 1e-3f);
    EXPECT_NEAR(position(pusher).x, 1.0f, 1e-5f);
    EXPECT_GT(world.velocity(crate).x, 1.0f);
    // The pusher's front face ends at 1.5, so a crate that was not passed through has its centre
    // beyond 2.
    EXPECT_GT(position(crate).x, 2.0f);

    // A teleport is not a motion.
    world.set_transform(pusher, {-5, 0, 0}, glm::quat(1, 0, 0, 0));
    world.step(kStep);
    // Counted as motion, the six units back would read as -300.
    EXPECT_NEAR(world.velocity(pusher).x, 0.0f, 1e-5f);
}

}  // namespace test
