// A node's path leads back to that node alone, whatever names its siblings share.
#include <gtest/gtest.h>

#include "tests/engine/core/world_fixture.h"

namespace {

using test::WorldTest;

TEST_F(WorldTest, PathsLeadBackToTheirNode) {
    auto* hud = world.create_node("HUD");
    auto* other_hud = world.create_node("HUD");
    auto* first = world.create_node("Text", hud);
    auto* second = world.create_node("Text", hud);
    auto* lone = world.create_node("Score", hud);
    auto* looks_indexed = world.create_node("Slot[2]", hud);
    auto* deep = world.create_node("Text", other_hud);
    struct Case {
        engine::SceneNode* node;
        std::string path;
    };
    for (const auto& c : std::vector<Case>{{first, "HUD[1]/Text[1]"},
                                           {second, "HUD[1]/Text[2]"},
                                           {lone, "HUD[1]/Score"},
                                           {looks_indexed, "HUD[1]/Slot[2][1]"},
                                           {deep, "HUD[2]/Text"}}) {
        EXPECT_EQ(c.node->path(), c.path);
        EXPECT_EQ(world.find_path(c.path), c.node) << c.path;
    }
    // Plain steps take the first node of the name that the rest of the path leads on from.
    EXPECT_EQ(world.find_path("HUD/Text"), first);
    EXPECT_EQ(world.find_path("HUD/Slot[2]"), looks_indexed);  // there is no second "Slot"
    EXPECT_EQ(hud->find_descendant("Text[2]"), second);
    EXPECT_EQ(world.find_path("HUD/Text[3]"), nullptr);
    EXPECT_EQ(world.find_path("HUD[3]/Text"), nullptr);

    // Destroyed siblings no longer count.
    world.destroy(first);
    frames(1);
    EXPECT_EQ(second->path(), "HUD[1]/Text");
    EXPECT_EQ(world.find_path("HUD[1]/Text[1]"), second);
}

}  // namespace
