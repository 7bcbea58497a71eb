// Hierarchies of any depth, the tag index, and the services each World owns.
#include <gmock/gmock.h>

#include "engine/core/random.h"
#include "engine/core/services.h"
#include "engine/input/input.h"
#include "tests/engine/core/world_fixture.h"

using ::testing::ElementsAre;

namespace test {

// Every walk over a 200,000-deep chain (liveness, lookups, poses, destruction) must not
// recurse.
TEST_F(WorldTest, DeepChainDeactivatesFindsAndDestroysWithoutRecursion) {
    // Deep enough that a walk using one stack frame per node would be likely to overflow the
    // stack.
    constexpr int kDepth = 200000;
    engine::SceneNode* root = world.create_node("root");
    engine::SceneNode* leaf = root;
    for (int i = 1; i < kDepth; ++i) leaf = world.create_node("n", leaf);
    Probe* p = probe(leaf, "leaf");
    frames(1);
    take();

    root->set_active(false);
    EXPECT_FALSE(leaf->active_in_hierarchy());
    root->set_active(true);
    EXPECT_TRUE(leaf->active_in_hierarchy());
    // Only the leaf carries a script, so one pair of entries shows that the change travelled the
    // whole chain and ran each hook once.
    EXPECT_THAT(take(), ElementsAre("leaf:disable", "leaf:enable"));
    EXPECT_EQ(root->get_script_in_children<Probe>(), p);
    // "root" has 4 characters and each of the 199,999 nodes below adds "/n", 400,002 in all.
    EXPECT_EQ(leaf->path().size(), 4 + 2 * (kDepth - 1u));
    root->transform().set_position({1, 2, 3});
    // The nodes in between were never moved, so the leaf's world position is the root's.
    EXPECT_EQ(leaf->transform().position(), glm::vec3(1, 2, 3));

    world.destroy(root);
    frames(1);
    EXPECT_EQ(world.node_count(), 0u);
    EXPECT_THAT(take(), ElementsAre("leaf:disable", "leaf:destroy"));

    // And a chain still standing when its World goes.
    leaf = world.create_node("again");
    for (int i = 1; i < kDepth; ++i) leaf = world.create_node("n", leaf);
}

TEST_F(WorldTest, TagLookupsKeepTheOrderNodesTookTheirTag) {
    auto tagged = [&] {
        std::vector<std::string> names;
        for (engine::SceneNode* n : world.find_all_with_tag("T")) names.push_back(n->name());
        return names;
    };
    engine::SceneNode* a = world.create_node("a");
    engine::SceneNode* b = world.create_node("b");
    engine::SceneNode* c = world.create_node("c");
    for (engine::SceneNode* n : {a, b, c}) n->set_tag("T");
    EXPECT_THAT(tagged(), ElementsAre("a", "b", "c"));
    a->set_tag("Other");
    a->set_tag("T");  // retagged: now the newest
    EXPECT_THAT(tagged(), ElementsAre("b", "c", "a"));
    // The node drops out of the index at once, before the frame that removes it.
    world.destroy(b);
    EXPECT_THAT(tagged(), ElementsAre("c", "a"));
    b->set_tag("T");  // a destroyed node stays out of the index
    frames(1);
    EXPECT_THAT(tagged(), ElementsAre("c", "a"));
    // The single lookup returns the oldest holder of the tag, which is now c.
    EXPECT_EQ(world.find_with_tag("T"), c);
    EXPECT_EQ(world.find_with_tag("Other"), nullptr);
}

// The global accessors follow the newest living World. An inner World starts with default
// services, and when it goes the outer one's are current again with their state untouched.
TEST(WorldServices, EachWorldHasFreshServicesAndTakesThemAlong) {
    engine::World outer;
    engine::input().set_screen_size({10, 10});
    engine::random().seed(5);
    // The expected draw comes from a separate generator with the same seed, so the outer stream is
    // not advanced. The last check would fail if the inner World's draw had used that stream.
    const uint32_t after_seed = engine::Random(5).next_u32();
    {
        engine::World inner;
        EXPECT_EQ(&engine::input(), &inner.services().get<engine::Input>());
        EXPECT_EQ(engine::input().screen_size(), glm::vec2(1280, 720));
        EXPECT_EQ(engine::random().next_u32(), engine::Random(1).next_u32());
    }
    EXPECT_EQ(&engine::input(), &outer.services().get<engine::Input>());
    EXPECT_EQ(engine::input().screen_size(), glm::vec2(10, 10));
    EXPECT_EQ(engine::random().next_u32(), after_seed);
}

}  // namespace test
