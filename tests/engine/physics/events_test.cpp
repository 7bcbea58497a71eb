#include <gmock/gmock.h>

#include "tests/engine/physics/physics_fixture.h"

using ::testing::IsEmpty;

namespace test {

namespace {

enum class Mover { KinematicMove, KinematicTeleport, StaticTeleport, Dynamic };

const char* name(Mover m) {
    switch (m) {
        case Mover::KinematicMove:
            return "kinematic, move";
        case Mover::KinematicTeleport:
            return "kinematic, set_transform";
        case Mover::StaticTeleport:
            return "static, set_transform";
        case Mover::Dynamic:
            return "dynamic, velocity";
    }
    return "";
}

}  // namespace

// A 0.25 m ball crosses a 2 m trigger box at 1 cm per step, forth and back: one enter per
// crossing, and the first one exactly when the ball reaches the box (bounding boxes, padded
// by Bullet's 2 cm, would report it two steps early).
TEST_F(PhysicsTest, TriggerEntersOncePerEntryForEveryKindOfMover) {
    for (Mover kind :
         {Mover::KinematicMove, Mover::KinematicTeleport, Mover::StaticTeleport, Mover::Dynamic}) {
        SCOPED_TRACE(name(kind));
        phys::PhysicsWorld w;
        phys::BodyDesc zone = static_desc(box_shape(glm::vec3(2.0f)), {0, 0, 0});
        zone.trigger = true;
        const phys::BodyId trigger = w.add(zone);
        phys::BodyDesc ball = kind == Mover::StaticTeleport
                                  ? static_desc(sphere_shape(0.25f), {-3.005f, 0, 0})
                                  : dynamic_desc(sphere_shape(0.25f), {-3.005f, 0, 0});
        ball.kinematic = kind == Mover::KinematicMove || kind == Mover::KinematicTeleport;
        ball.use_gravity = false;
        const phys::BodyId mover = w.add(ball);
        const float speed = 0.01f / kStep;
        if (kind == Mover::Dynamic) w.set_velocity(mover, {speed, 0, 0});

        std::vector<float> enter_x;
        float x = ball.position.x;
        float dir = 1.0f;
        for (int i = 0; i < 1200; ++i) {
            if (i == 600) {
                dir = -1.0f;
                if (kind == Mover::Dynamic) w.set_velocity(mover, {-speed, 0, 0});
            }
            x += dir * 0.01f;
            const glm::quat r(1, 0, 0, 0);
            if (kind == Mover::KinematicMove) w.move(mover, {x, 0, 0}, r);
            if (kind == Mover::KinematicTeleport || kind == Mover::StaticTeleport) {
                w.set_transform(mover, {x, 0, 0}, r);
            }
            // Contacts are found where bodies stand when the step begins.
            glm::vec3 p;
            glm::quat q;
            w.get_transform(mover, p, q);
            w.step(kStep);
            for (const phys::ContactEvent& e : w.enter_events()) {
                EXPECT_EQ(e.a, trigger);
                EXPECT_EQ(e.b, mover);
                EXPECT_TRUE(e.trigger);
                enter_x.push_back(p.x);
            }
        }
        ASSERT_EQ(enter_x.size(), 2u);
        EXPECT_NEAR(enter_x[0], -1.245f, 1e-3f);
        EXPECT_NEAR(enter_x[1], 1.245f, 1e-3f);
    }
}

// Something trembling on a trigger's surface (half a millimetre in and out) has entered once.
TEST_F(PhysicsTest, TriggerBoundaryJitterEntersOnce) {
    phys::BodyDesc zone = static_desc(box_shape(glm::vec3(2.0f)), {0, 0, 0});
    zone.trigger = true;
    world.add(zone);
    phys::BodyDesc ball = dynamic_desc(sphere_shape(0.25f), {-1.2505f, 0, 0});
    ball.kinematic = true;
    const phys::BodyId mover = world.add(ball);
    int events = 0;
    for (int i = 0; i < 100; ++i) {
        world.move(mover, {i % 2 ? -1.2505f : -1.2495f, 0, 0}, glm::quat(1, 0, 0, 0));
        world.step(kStep);
        events += static_cast<int>(world.enter_events().size());
    }
    EXPECT_EQ(events, 1);
}

TEST_F(PhysicsTest, LandingReportsOneContactAndRestingNoMore) {
    for (const phys::ShapeDesc& shape : {box_shape(glm::vec3(0.5f)), sphere_shape(0.25f)}) {
        SCOPED_TRACE(shape.kind == phys::ShapeKind::Box ? "box" : "sphere");
        phys::PhysicsWorld w;
        const phys::BodyId floor =
            w.add(static_desc(box_shape({40.0f, 1.0f, 40.0f}), {0.0f, -0.5f, 0.0f}));
        const phys::BodyId body = w.add(dynamic_desc(shape, {0, 2, 0}));
        int events = 0;
        for (int i = 0; i < 250 && !w.is_sleeping(body); ++i) {
            w.step(kStep);
            for (const phys::ContactEvent& e : w.enter_events()) {
                ++events;
                EXPECT_FALSE(e.trigger);
                EXPECT_EQ(std::min(e.a, e.b), std::min(floor, body));
                EXPECT_EQ(std::max(e.a, e.b), std::max(floor, body));
                EXPECT_GT(e.impulse, 0.0f);
                EXPECT_NEAR(e.point.y, 0.0f, 0.05f);
                // From b towards a: up when the falling body is a.
                EXPECT_NEAR(e.normal.y, e.a == body ? 1.0f : -1.0f, 1e-3f);
            }
        }
        EXPECT_EQ(events, 1);
        EXPECT_TRUE(w.is_sleeping(body));

        // Bounce it off the ground: a new contact when it lands again.
        w.set_velocity(body, {0, 4, 0});
        events = 0;
        for (int i = 0; i < 100; ++i) {
            w.step(kStep);
            events += static_cast<int>(w.enter_events().size());
        }
        EXPECT_EQ(events, 1);
    }
}

TEST_F(PhysicsTest, KinematicAgainstStaticAndTriggerAgainstTriggerStaySilent) {
    ground();
    phys::BodyDesc lift = dynamic_desc(box_shape(glm::vec3(1.0f)), {0, 2, 0});
    lift.kinematic = true;
    const phys::BodyId platform = world.add(lift);
    phys::BodyDesc zone = static_desc(box_shape(glm::vec3(1.0f)), {5, 2, 0});
    zone.trigger = true;
    world.add(zone);
    phys::BodyDesc probe = lift;
    probe.position = {2, 2, 0};
    probe.trigger = true;
    const phys::BodyId moving_zone = world.add(probe);
    for (int i = 0; i < 100; ++i) {
        // The platform sinks into the ground while the moving trigger crosses the other one.
        world.move(platform, {0, 2.0f - 0.02f * i, 0}, glm::quat(1, 0, 0, 0));
        world.move(moving_zone, {2.0f + 0.06f * i, 2, 0}, glm::quat(1, 0, 0, 0));
        world.step(kStep);
        EXPECT_THAT(world.enter_events(), IsEmpty());
    }
}

TEST_F(PhysicsTest, LayerMatrixLetsBodiesPassAndSilencesTriggers) {
    ground();
    world.set_layers_collide(0, 3, false);
    EXPECT_FALSE(world.layers_collide(3, 0));
    EXPECT_TRUE(world.layers_collide(3, 3));
    phys::BodyDesc d = dynamic_desc(box_shape(glm::vec3(0.5f)), {0, 1, 0});
    d.layer = 3;
    const phys::BodyId ghost = world.add(d);
    phys::BodyDesc zone = static_desc(box_shape(glm::vec3(2.0f)), {0, -3, 0}, 0);
    zone.trigger = true;
    world.add(zone);
    EXPECT_THAT(run(100), IsEmpty());
    EXPECT_LT(position(ghost).y, -5.0f);

    // Back on: the same body lands.
    world.set_layers_collide(0, 3, true);
    world.set_transform(ghost, {0, 1, 0}, glm::quat(1, 0, 0, 0));
    world.set_velocity(ghost, glm::vec3(0.0f));
    EXPECT_EQ(run(100).size(), 1u);
    EXPECT_NEAR(position(ghost).y, 0.25f, 0.02f);
}

TEST_F(PhysicsTest, DisabledBodiesDoNotCollide) {
    const phys::BodyId floor = ground();
    const phys::BodyId box = world.add(dynamic_desc(box_shape(glm::vec3(0.5f)), {0, 1, 0}));
    world.set_enabled(floor, false);
    EXPECT_THAT(run(50), IsEmpty());
    EXPECT_LT(position(box).y, -1.0f);
    EXPECT_FALSE(world.enabled(floor));
}

TEST_F(PhysicsTest, SleepingBodyWakesWhenItsSupportGoes) {
    const phys::BodyId floor = ground();
    const phys::BodyId box = world.add(dynamic_desc(box_shape(glm::vec3(0.5f)), {0, 0.5f, 0}));
    run(250);
    ASSERT_TRUE(world.is_sleeping(box));
    world.remove(floor);
    EXPECT_FALSE(world.is_sleeping(box));
    run(25);
    EXPECT_LT(position(box).y, 0.0f);
}

TEST_F(PhysicsTest, SmallFastBodiesDoNotTunnelThroughWalls) {
    world.add(static_desc(box_shape({4.0f, 4.0f, 0.1f}), {0, 0, 5}));
    phys::BodyDesc d = dynamic_desc(sphere_shape(0.05f), {0, 0, 0}, 0.01f);
    d.use_gravity = false;
    const phys::BodyId pellet = world.add(d);
    // 4 m per step against a 10 cm wall.
    world.set_velocity(pellet, {0, 0, 200});
    run(10);
    EXPECT_LT(position(pellet).z, 5.0f);
}

// The same scene and inputs give the same run, bit for bit: replays and recorded tests
// depend on it.
TEST_F(PhysicsTest, SameInputsGiveTheSameRun) {
    auto simulate = [](std::vector<glm::vec3>& out) {
        phys::PhysicsWorld w;
        w.add(static_desc(box_shape({40.0f, 1.0f, 40.0f}), {0.0f, -0.5f, 0.0f}));
        std::vector<phys::BodyId> bodies;
        for (int i = 0; i < 20; ++i) {
            const glm::vec3 p(0.3f * (i % 3), 0.6f + 0.55f * i, 0.2f * (i % 2));
            bodies.push_back(w.add(i % 2 ? dynamic_desc(sphere_shape(0.25f), p)
                                         : dynamic_desc(box_shape(glm::vec3(0.5f)), p)));
        }
        for (int i = 0; i < 200; ++i) w.step(kStep);
        for (phys::BodyId b : bodies) {
            glm::vec3 p;
            glm::quat q;
            w.get_transform(b, p, q);
            out.push_back(p);
        }
    };
    std::vector<glm::vec3> first, second;
    simulate(first);
    simulate(second);
    EXPECT_EQ(first, second);
}

}  // namespace test
