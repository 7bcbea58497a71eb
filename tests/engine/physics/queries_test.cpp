#include <gmock/gmock.h>

#include <glm/gtc/constants.hpp>
#include <random>

#include "tests/engine/physics/physics_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace test {

namespace {

void expect_near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

}  // namespace

TEST_F(PhysicsTest, RayLayerMaskSkipsTheNearBox) {
    const phys::BodyId near = world.add(static_desc(box_shape(glm::vec3(1.0f)), {0, 0, 5}, 8));
    const phys::BodyId far = world.add(static_desc(box_shape(glm::vec3(1.0f)), {0, 0, 10}, 0));
    struct Case {
        uint32_t mask;
        phys::BodyId body;
        float distance;
    };
    const Case cases[] = {
        {phys::kAllLayers, near, 4.5f},
        {phys::kAllLayers & ~(1u << 8), far, 9.5f},
        {1u << 8, near, 4.5f},
        {1u << 3, phys::kNoBody, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        auto hit = world.raycast({0, 0, 0}, kForward, 150.0f, c.mask);
        if (c.body == phys::kNoBody) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->body, c.body);
        EXPECT_FLOAT_EQ(hit->distance, c.distance);
        expect_near(hit->point, {0, 0, c.distance});
        expect_near(hit->normal, {0, 0, -1});
    }
    EXPECT_FALSE(world.raycast({0, 0, 0}, kForward, 4.4f));
}

// Exact answers for every shape kind, with rotation, scale and shape offsets: a sniper's
// hit point and the hit shape (head or body) come from here.
TEST_F(PhysicsTest, RayHitsEachShapeKindExactly) {
    const glm::quat along_z = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));
    const glm::quat turned = glm::angleAxis(glm::quarter_pi<float>(), glm::vec3(0, 1, 0));
    const float s = glm::sqrt(0.5f);
    struct Case {
        const char* name;
        std::vector<phys::ShapeDesc> shapes;
        glm::quat rotation;
        glm::vec3 scale;
        glm::vec3 origin;
        float distance;
        glm::vec3 normal;
        int shape;
    };
    const glm::quat id(1, 0, 0, 0);
    const phys::ShapeDesc capsule{phys::ShapeKind::Capsule, {0.5f, 3.0f, 0}, {0, 0, 0}};
    const phys::ShapeDesc cylinder{phys::ShapeKind::Cylinder, {0.5f, 2.0f, 0}, {0, 0, 0}};
    const Case cases[] = {
        {"sphere", {sphere_shape(0.5f)}, id, {1, 1, 1}, {0, 0, 0}, 9.5f, {0, 0, -1}, 0},
        {"sphere off axis",
         {sphere_shape(0.5f)},
         id,
         {1, 1, 1},
         {0, 0.3f, 0},
         10.0f - 0.4f,
         {0, 0.6f, -0.8f},
         0},
        {"scaled sphere", {sphere_shape(0.5f)}, id, {1, 3, 1}, {0, 0, 0}, 8.5f, {0, 0, -1}, 0},
        {"capsule side", {capsule}, id, {1, 1, 1}, {0, 0.9f, 0}, 9.5f, {0, 0, -1}, 0},
        {"capsule rounded end",
         {capsule},
         id,
         {1, 1, 1},
         {0, 1.2f, 0},
         10.0f - glm::sqrt(0.21f),
         {0, 0.4f, -glm::sqrt(0.21f) / 0.5f},
         0},
        {"capsule cap", {capsule}, along_z, {1, 1, 1}, {0, 0, 0}, 8.5f, {0, 0, -1}, 0},
        {"cylinder side", {cylinder}, id, {1, 1, 1}, {0, 0.9f, 0}, 9.5f, {0, 0, -1}, 0},
        {"cylinder cap", {cylinder}, along_z, {1, 1, 1}, {0, 0.4f, 0}, 9.0f, {0, 0, -1}, 0},
        {"scaled box", {box_shape(glm::vec3(1.0f))}, id, {2, 2, 4}, {0, 0, 0}, 8.0f, {0, 0, -1}, 0},
        {"turned box",
         {box_shape(glm::vec3(1.0f))},
         turned,
         {1, 1, 1},
         {0.2f, 0, 0},
         10.2f - 0.5f / s,
         {s, 0, -s},
         0},
        {"compound, nearer second shape",
         {box_shape(glm::vec3(1.0f)), sphere_shape(0.5f, {0, 0, -2})},
         id,
         {1, 1, 1},
         {0, 0, 0},
         7.5f,
         {0, 0, -1},
         1},
        {"compound scaled offsets",
         {box_shape(glm::vec3(1.0f)), sphere_shape(0.5f, {0, 0, -2})},
         id,
         {2, 2, 2},
         {0, 0, 0},
         5.0f,
         {0, 0, -1},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phys::BodyDesc d;
        d.shapes = c.shapes;
        d.position = {0, 0, 10};
        d.rotation = c.rotation;
        d.scale = c.scale;
        d.user = 77;
        const phys::BodyId body = world.add(d);
        auto hit = world.raycast(c.origin, kForward, 150.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->body, body);
        EXPECT_EQ(hit->user, 77u);
        EXPECT_EQ(hit->shape, c.shape);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        expect_near(hit->point, c.origin + kForward * c.distance);
        expect_near(hit->normal, c.normal);
        EXPECT_FALSE(world.raycast(c.origin, kForward, c.distance - 0.01f));
        world.remove(body);
    }
}

TEST_F(PhysicsTest, RaySkipsTriggersDisabledBodiesAndShapesItStartsIn) {
    phys::BodyDesc trigger = static_desc(box_shape(glm::vec3(1.0f)), {0, 0, 3});
    trigger.trigger = true;
    const phys::BodyId zone = world.add(trigger);
    const phys::BodyId around = world.add(static_desc(box_shape(glm::vec3(1.0f)), {0, 0, 0}));
    const phys::BodyId off = world.add(static_desc(box_shape(glm::vec3(1.0f)), {0, 0, 6}));
    const phys::BodyId wall = world.add(static_desc(box_shape(glm::vec3(1.0f)), {0, 0, 9}));
    world.set_enabled(off, false);

    auto hit = world.raycast({0, 0, 0}, kForward, 150.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, wall);
    hit = world.raycast({0, 0, 0}, kForward, 150.0f, phys::kAllLayers, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, zone);

    world.set_enabled(off, true);
    std::vector<phys::BodyId> bodies;
    for (const phys::RayHit& h : world.raycast_all({0, 0, 0}, kForward * 5.0f, 150.0f)) {
        bodies.push_back(h.body);
    }
    EXPECT_THAT(bodies, ElementsAre(off, wall));
    EXPECT_FALSE(world.raycast({0, 0, 0}, glm::vec3(0.0f), 150.0f));
    (void)around;
}

// The nearest-hit walk prunes the tree as it goes; the all-hits walk does not. On a random
// field both must agree on every ray.
TEST_F(PhysicsTest, NearestHitAgreesWithTheFullWalk) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> across(-40.0f, 40.0f);
    std::uniform_real_distribution<float> size(0.3f, 3.0f);
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 p(across(rng), across(rng) * 0.1f, across(rng));
        phys::BodyDesc d = static_desc(
            i % 2 ? box_shape({size(rng), size(rng), size(rng)}) : sphere_shape(size(rng) * 0.5f),
            p);
        d.rotation = glm::angleAxis(p.x, glm::normalize(glm::vec3(1, 2, 3)));
        world.add(d);
    }
    int hits = 0;
    for (int i = 0; i < 500; ++i) {
        const glm::vec3 origin(across(rng), across(rng) * 0.1f, across(rng));
        const glm::vec3 dir(across(rng), across(rng) * 0.05f, across(rng));
        const auto nearest = world.raycast(origin, dir, 60.0f);
        const auto all = world.raycast_all(origin, dir, 60.0f);
        ASSERT_EQ(nearest.has_value(), !all.empty()) << i;
        if (!nearest) continue;
        ++hits;
        EXPECT_EQ(nearest->body, all.front().body) << i;
        EXPECT_FLOAT_EQ(nearest->distance, all.front().distance) << i;
    }
    EXPECT_GT(hits, 100);
}

TEST_F(PhysicsTest, RayFollowsMovedScaledAndReshapedBodies) {
    const phys::BodyId body = world.add(static_desc(box_shape(glm::vec3(1.0f)), {0, 0, 10}));
    world.set_transform(body, {0, 0, 20}, glm::quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(world.raycast({0, 0, 0}, kForward, 150.0f)->distance, 19.5f);
    world.set_scale(body, {1, 1, 3});
    EXPECT_FLOAT_EQ(world.raycast({0, 0, 0}, kForward, 150.0f)->distance, 18.5f);
    // The scale stays: a sphere takes its largest axis.
    world.set_shapes(body, {sphere_shape(1.0f)});
    EXPECT_FLOAT_EQ(world.raycast({0, 0, 0}, kForward, 150.0f)->distance, 17.0f);
    // Moved away: the old place is empty.
    world.set_transform(body, {5, 0, 20}, glm::quat(1, 0, 0, 0));
    EXPECT_FALSE(world.raycast({0, 0, 0}, kForward, 150.0f));
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingShapesOnly) {
    const glm::quat turned = glm::angleAxis(glm::quarter_pi<float>(), glm::vec3(0, 1, 0));
    const phys::BodyId box = world.add(static_desc(box_shape(glm::vec3(2.0f)), {0, 0, 0}));
    phys::BodyDesc diamond = static_desc(box_shape(glm::vec3(2.0f)), {10, 0, 0});
    diamond.rotation = turned;
    const phys::BodyId rotated = world.add(diamond);
    phys::BodyDesc zone = static_desc(sphere_shape(1.0f), {-3, 0, 0}, 4);
    zone.trigger = true;
    const phys::BodyId trigger = world.add(zone);

    struct Case {
        const char* name;
        glm::vec3 centre;
        float radius;
        uint32_t mask;
        bool triggers;
        std::vector<phys::BodyId> found;
    };
    const Case cases[] = {
        {"box and trigger", {-1.5f, 0, 0}, 0.6f, phys::kAllLayers, true, {box, trigger}},
        {"triggers excluded", {-1.5f, 0, 0}, 0.6f, phys::kAllLayers, false, {box}},
        {"layer masked", {-1.5f, 0, 0}, 0.6f, 1u << 0, true, {box}},
        {"gap", {-1.5f, 0, 0}, 0.4f, phys::kAllLayers, true, {}},
        // Inside the rotated box's bounds, beside its corner.
        {"rotated corner", {11.2f, 0, 1.2f}, 0.4f, phys::kAllLayers, true, {}},
        {"rotated edge", {11.6f, 0, 0}, 0.4f, phys::kAllLayers, true, {rotated}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(world.overlap_sphere(c.centre, c.radius, c.mask, c.triggers), c.found);
    }
    world.set_enabled(box, false);
    EXPECT_THAT(world.overlap_sphere({-1.5f, 0, 0}, 0.6f, phys::kAllLayers, false), IsEmpty());
}

TEST_F(PhysicsTest, HandlesOfRemovedBodiesStayInvalid) {
    const phys::BodyId a = world.add(static_desc(box_shape(glm::vec3(1.0f)), {0, 0, 5}));
    world.remove(a);
    EXPECT_FALSE(world.exists(a));
    const phys::BodyId b = world.add(static_desc(box_shape(glm::vec3(1.0f)), {0, 0, 8}));
    EXPECT_NE(a, b);
    EXPECT_TRUE(world.exists(b));
    // Calls through the stale handle must not reach the body now in its slot.
    world.set_transform(a, {0, 0, 50}, glm::quat(1, 0, 0, 0));
    world.remove(a);
    EXPECT_TRUE(world.exists(b));
    EXPECT_EQ(world.body_count(), 1u);
    EXPECT_FLOAT_EQ(world.raycast({0, 0, 0}, kForward, 150.0f)->distance, 7.5f);
}

}  // namespace test
