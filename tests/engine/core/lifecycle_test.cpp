/*
 * Pins down when script hooks run and what a World shows between frames. Probe scripts write each
 * hook to a shared journal, and take() hands over the entries gathered so far and empties it, so
 * each expectation covers only the steps since the previous take(). Activation changes run their
 * hooks inside the call, while start, update and the removal of destroyed nodes wait for a frame.
 * Other tests cover lookups, game time, transforms, handles that outlive their node or World, and
 * fields written through the registry.
 */
#include <gmock/gmock.h>

#include "tests/engine/core/world_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace test {

TEST_F(WorldTest, HooksRunInTheFrameModelsOrder) {
    auto* n = world.create_node("a");
    // add_script runs create and enable before it returns; labels are set afterwards, so
    // the first two entries carry the default label.
    probe(n, "a");
    EXPECT_THAT(take(), ElementsAre("p:create", "p:enable"));
    frames(1);
    EXPECT_THAT(take(), ElementsAre("a:start", "a:update"));
    frames(1);
    EXPECT_THAT(take(), ElementsAre("a:update"));
    n->set_active(false);
    EXPECT_THAT(take(), ElementsAre("a:disable"));
    frames(1);
    EXPECT_THAT(take(), IsEmpty());
    n->set_active(true);
    EXPECT_THAT(take(), ElementsAre("a:enable"));
    world.destroy(n);
    EXPECT_THAT(take(), IsEmpty());  // removal waits for the end of the frame
    frames(1);
    EXPECT_THAT(take(), ElementsAre("a:disable", "a:destroy"));
}

TEST_F(WorldTest, StartRunsOnceEvenAfterDeactivationBeforeTheFirstFrame) {
    auto* n = world.create_node("a");
    probe(n, "a");
    n->set_active(false);
    n->set_active(true);
    frames(2);
    auto j = take();
    // The journal also holds the hooks of the off and on switch, so entries are counted instead of
    // matching the whole list.
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:start"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:update"), 2);
}

TEST_F(WorldTest, ActiveInHierarchyFollowsAncestors) {
    auto* parent = world.create_node("parent");
    auto* child = world.create_node("child", parent);
    probe(child, "c");
    // Drops the entries made while the probe was added.
    take();
    parent->set_active(false);
    EXPECT_TRUE(child->active_self());
    EXPECT_FALSE(child->active_in_hierarchy());
    EXPECT_THAT(take(), ElementsAre("c:disable"));
    // The child is already inactive through its parent, so its own switch runs no hook. It then
    // keeps the child off when the parent returns, until the child is switched on itself.
    child->set_active(false);
    parent->set_active(true);
    EXPECT_THAT(take(), IsEmpty());
    child->set_active(true);
    EXPECT_THAT(take(), ElementsAre("c:enable"));
}

TEST_F(WorldTest, DestroyedNodesVanishFromLookupsAtOnce) {
    auto* a = world.create_node("a");
    a->set_tag("shooting_target");
    auto* b = world.create_node("b");
    b->set_tag("shooting_target");
    b->add_script<QuietProbe>();
    EXPECT_EQ(world.find_all_with_tag("shooting_target").size(), 2u);
    EXPECT_EQ(world.find_script<QuietProbe>(), b->get_script<QuietProbe>());
    // Unlike the lookups, which lose the node inside destroy(), the handle is checked only after
    // the frame that removes it.
    engine::NodeRef ref = b;
    world.destroy(a);
    world.destroy(b);
    EXPECT_THAT(world.find_all_with_tag("shooting_target"), IsEmpty());
    EXPECT_EQ(world.find_script<QuietProbe>(), nullptr);
    frames(1);
    EXPECT_FALSE(ref);  // the handle reads empty once the node is gone
}

TEST_F(WorldTest, InactiveNodesAreNotFoundByTagOrType) {
    auto* a = world.create_node("a");
    a->set_tag("zoom_panel");
    a->add_script<QuietProbe>();
    a->set_active(false);
    EXPECT_EQ(world.find_with_tag("zoom_panel"), nullptr);
    EXPECT_EQ(world.find_script<QuietProbe>(), nullptr);
    // Changed while the node is inactive: the new tag must be found, and the old one forgotten,
    // once it is active again.
    a->set_tag("ads_obj");
    a->set_active(true);
    EXPECT_EQ(world.find_with_tag("ads_obj"), a);
    EXPECT_EQ(world.find_with_tag("zoom_panel"), nullptr);
}

TEST_F(WorldTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    frames(6);
    // Six frames of a sixtieth of a second make 0.1 s. Paused frames still add to real time and to
    // the frame count, and six frames at half speed add 0.05 s, giving 0.15.
    EXPECT_NEAR(world.time().time(), 0.1, 1e-9);
    world.time().set_time_scale(0);
    frames(6);
    EXPECT_NEAR(world.time().time(), 0.1, 1e-9);
    EXPECT_NEAR(world.time().real_time(), 0.2, 1e-9);
    EXPECT_EQ(world.time().frame_count(), 12u);
    world.time().set_time_scale(0.5f);
    frames(6);
    EXPECT_NEAR(world.time().time(), 0.15, 1e-9);
}

TEST_F(WorldTest, TransformParentingKeepsWorldPose) {
    auto* parent = world.create_node("parent");
    parent->transform().set_position({10, 0, 0});
    parent->transform().set_euler({0, 90, 0});
    auto* child = world.create_node("child");
    child->transform().set_position({10, 0, 5});
    child->set_parent(parent);
    EXPECT_NEAR(child->transform().position().z, 5, 1e-4);
    // Yaw 90 turns forward (+z) to +x: left-handed, y up, as the scenes are laid out.
    EXPECT_NEAR(parent->transform().forward().x, 1, 1e-5);
    // The child sits 5 along world +z from the parent. With the parent's yaw of 90 its right axis
    // points to world -z, so the same offset reads as -5 on local x.
    EXPECT_NEAR(child->transform().local_position().x, -5, 1e-4);
    auto e = engine::euler_from_quat(engine::quat_from_euler({30, 200, 10}));
    EXPECT_NEAR(e.x, 30, 1e-3);
    // The yaw comes back as 200, not as the equal angle -160.
    EXPECT_NEAR(e.y, 200, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
}

}  // namespace test

#include "engine/core/destroy_after.h"

namespace test {

TEST_F(WorldTest, DestroyAfterRemovesItsNodeOnceItsGameTimeHasPassed) {
    auto* n = world.create_node("effect");
    n->add_script<engine::DestroyAfter>();  // 2 s by default
    engine::NodeRef ref = n;
    frames(60);
    world.time().set_time_scale(0);
    frames(600);  // paused: no game time passes
    EXPECT_TRUE(ref);
    world.time().set_time_scale(1);
    // 60 + 59 frames come to about 1.98 s of game time, just short of the 2 s. The two frames
    // after that reach 2.02 s, which leaves room for rounding in the summed time.
    frames(59);
    EXPECT_TRUE(ref);
    frames(2);
    EXPECT_FALSE(ref);
}

}  // namespace test

namespace test {

TEST(WorldHandles, AHandleKeptPastItsWorldMatchesNothingInTheNext) {
    engine::NodeRef kept;
    engine::ScriptRef<QuietProbe> kept_script;
    {
        engine::World first;
        auto* n = first.create_node("old");
        kept = n;
        kept_script = n->add_script<QuietProbe>();
    }
    engine::World second;
    // Several new nodes give the second World a chance to reuse the old node's slot or address,
    // which must not bring the kept handles back to life.
    for (int i = 0; i < 8; ++i) second.create_node("new")->add_script<QuietProbe>();
    EXPECT_FALSE(kept);
    EXPECT_FALSE(kept_script);
}

}  // namespace test

namespace test {

// The driver's `set` writes fields through the registry: `enabled` must run the same hooks
// as set_enabled.
TEST_F(WorldTest, EnabledFieldWrittenThroughTheRegistryRunsTheHooks) {
    // Setting a field takes a resolver for node references. A bool has none to resolve, so this
    // one returns an empty reference.
    struct NoRefs : engine::RefResolver {
        engine::NodeRef resolve_node(const engine::json&) override { return {}; }
    } none;
    auto* p = probe(world.create_node("n"), "a");
    frames(1);
    take();
    const engine::FieldInfo* enabled = p->type().field("enabled");
    ASSERT_NE(enabled, nullptr);

    enabled->set(*p, false, none);
    EXPECT_FALSE(p->enabled());
    EXPECT_EQ(enabled->get(*p), false);
    frames(1);
    EXPECT_THAT(take(), ElementsAre("a:disable"));

    // The script has already started, so enabling it again brings enable and update but no second
    // start.
    enabled->set(*p, true, none);
    frames(1);
    EXPECT_THAT(take(), ElementsAre("a:enable", "a:update"));

    // The number 0 is not taken as false: the write throws and the field keeps its value.
    EXPECT_THROW(enabled->set(*p, 0, none), engine::FieldError);
    EXPECT_TRUE(p->enabled());
}

// A panel that talks to its children when shown: they are live by then, though their own
// enable hooks come after the parent's.
class PingChildOnEnable : public engine::NodeScript {
    ENGINE_SCRIPT(PingChildOnEnable)
  protected:
    // Sends from inside the hook, so the journal shows whether a child can receive messages before
    // its own enable hook has run.
    void on_enable() override {
        journal().push_back("panel:enable");
        for (engine::SceneNode* c : node().children()) engine::world().send(c, "ping");
    }
};

TEST_F(WorldTest, AParentsEnableHookSeesItsChildrenLive) {
    auto* panel = world.create_node("panel");
    panel->set_active(false);
    panel->add_script<PingChildOnEnable>();
    probe(world.create_node("child", panel), "c");
    take();
    panel->set_active(true);
    EXPECT_THAT(take(), ElementsAre("panel:enable", "c:ping", "c:enable"));
    panel->set_active(false);
    // The panel has no disable hook, so only the child's entry appears.
    EXPECT_THAT(take(), ElementsAre("c:disable"));
}

}  // namespace test

using test::PingChildOnEnable;
// The body is empty because the script has no fields or methods of its own to expose.
ENGINE_REGISTER(PingChildOnEnable, engine::NodeScript) {}
