// The small scene effects: a pop-up that opens on a paused screen, turning props, self-hiding
// notices, detached nodes, slowed clips and scenery without shadows or mesh colliders.
#include <gmock/gmock.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/components.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/golden/golden_effect_controller.h"
#include "game/presentation/animation_acc_time.h"
#include "game/presentation/diable_after.h"
#include "game/presentation/env_component_toner.h"
#include "game/presentation/popup_scaling.h"
#include "game/presentation/remove_parent.h"
#include "game/presentation/rotate.h"
#include "tests/engine/core/world_fixture.h"

namespace test {
namespace {

using EffectsTest = WorldTest;

// Puts each small effect script on a bare node, steps the world at 60 frames a second and checks
// the node's state around the moment it should change. Most timings are tested from both sides,
// once shortly before the change and once after it. The pop-up is tested with time stopped and
// again with time running, since it must open in either case. Scripts that react to being shown
// are hidden and shown again to prove that they start over.
TEST_F(EffectsTest, PopupOpensOnAPausedScreenAndRevealsHalfWay) {
    // Frames now have no length, so progress based on elapsed time alone would never open the
    // pop-up.
    world.time().set_time_scale(0);
    engine::SceneNode* panel = world.create_node("Panel");
    engine::SceneNode* badge = world.create_node("Badge", panel);
    auto* pop = panel->add_script<game::popup_scaling>();
    pop->initial_scale_factor = 0.2f;
    pop->next_obj = {badge};
    frames(1);
    EXPECT_FALSE(badge->active_self());
    EXPECT_NEAR(pop->incrementStep, 0.03f, 1e-6);
    const float early = panel->transform().local_scale().x;
    EXPECT_GT(early, 0.2f);
    frames(9);
    EXPECT_NEAR(pop->incrementStep, 0.30f, 1e-5);  // 0.03 a frame with frames of no length
    EXPECT_GT(panel->transform().local_scale().x, early);
    frames(8);
    // After 18 frames the step is 18 * 0.03 = 0.54, just past the half-way point where the badge
    // appears.
    EXPECT_TRUE(badge->active_self());
    frames(20);
    // 38 frames would give 1.14, so the scale has to stop at exactly 1 and not grow with the step.
    EXPECT_GE(pop->incrementStep, 1.0f);
    EXPECT_EQ(panel->transform().local_scale(), glm::vec3(1));

    // Shown again: starts small, the badge hidden until half-way.
    panel->set_active(false);
    panel->set_active(true);
    // No frame has run since the panel was shown again, so the reset must happen during activation
    // itself; otherwise the old full size would show for a frame.
    EXPECT_FALSE(badge->active_self());
    EXPECT_EQ(panel->transform().local_scale(), glm::vec3(0.2f));
    world.time().set_time_scale(1);
    // 70 frames are about 1.17 s, a little more than the second the opening takes.
    frames(70);  // speed 1: one second
    EXPECT_TRUE(badge->active_self());
    EXPECT_EQ(panel->transform().local_scale(), glm::vec3(1));
}

TEST_F(EffectsTest, RotateTurnsAboutItsAxisAndRejectsOthers) {
    auto* good = world.create_node("Fan")->add_script<game::rotate>();
    auto* bad = world.create_node("Sign")->add_script<game::rotate>();
    // The axis name is matched by case: a capital "Y" is not accepted, so this node must stay
    // still.
    bad->rotate_along = "Y";
    frames(60);
    // One second of turning at the default settings gives 10 degrees about y.
    EXPECT_NEAR(good->transform().local_euler().y, 10, 0.2);
    EXPECT_EQ(bad->transform().local_rotation(), glm::quat(1, 0, 0, 0));
    // The bad axis is present on all 60 frames, yet it may be reported only once, so the lines are
    // counted and not just searched for.
    size_t reports = 0;
    for (const auto& l : engine::log_lines())
        reports += l.text == "please! check your cordinate for rotating for Sign";
    EXPECT_EQ(reports, 1u);

    // This static flag holds the props still. It is reset before the check because it would
    // otherwise stay set for later tests; no frame runs in between, so the held rotation can still
    // be compared.
    game::golden_effect_controller::is_golden_bullet = true;
    const glm::quat held = good->transform().local_rotation();
    frames(30);
    game::golden_effect_controller::is_golden_bullet = false;
    EXPECT_EQ(good->transform().local_rotation(), held);
}

TEST_F(EffectsTest, NoticeHidesAfterItsDelayEachTimeItIsShown) {
    engine::SceneNode* notice = world.create_node("Notice");
    notice->add_script<game::diable_after>();
    // The two checks fall at 1.33 s and 1.58 s, so the delay must end between them.
    frames(80);  // 1.33 s
    EXPECT_TRUE(notice->active_self());
    frames(15);
    EXPECT_FALSE(notice->active_self());
    notice->set_active(true);
    frames(60);
    // The notice has been up for 1 s here. Had the first wait gone on, it would end during the
    // next 60 frames; with a fresh wait the notice is still up after them and goes within the 40
    // that follow.
    notice->set_active(false);  // hidden early and shown again: the wait starts afresh
    notice->set_active(true);
    frames(60);
    EXPECT_TRUE(notice->active_self());
    frames(40);
    EXPECT_FALSE(notice->active_self());
}

TEST_F(EffectsTest, DetachedNodeKeepsItsPlaceAndClipsAndSceneryAreToned) {
    engine::SceneNode* parent = world.create_node("Parent");
    parent->transform().set_position({5, 1, 2});
    engine::SceneNode* child = world.create_node("Child", parent);
    // A local offset of 1 under a parent at x = 5 puts the child at x = 6, the place it must keep
    // once it has no parent.
    child->transform().set_local_position({1, 0, 0});
    child->add_script<game::remove_parent>();

    auto* anim = child->add_script<engine::Animation>();
    engine::AnimationClip clip;
    clip.name = "Wave";
    clip.length = 1;
    anim->add_clip(clip);
    child->add_script<game::animation_acc_time>()->animation_name = "Wave";

    auto* mesh = world.create_node("Rock")->add_script<engine::MeshRenderer>();
    // The rock has both a renderer and a mesh collider, while the ground has the collider alone,
    // so removal must not depend on finding a renderer.
    mesh->node().add_script<engine::MeshCollider>();
    world.create_node("Ground")->add_script<engine::MeshCollider>();
    // The counter-example: a box collider has to survive the toning.
    world.create_node("Wall")->add_script<engine::BoxCollider>();
    world.create_node("Toner")->add_script<game::env_component_toner>();
    // The scripts do their work once frames run, so nothing is checked before this.
    frames(2);

    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->transform().position(), glm::vec3(6, 1, 2));
    // The clip must run at 0.3 of its speed, found by the name given to the script.
    EXPECT_FLOAT_EQ(anim->speed("Wave"), 0.3f);
    EXPECT_FALSE(mesh->castShadows);
    EXPECT_FALSE(mesh->receiveShadows);
    EXPECT_THAT(world.find_scripts<engine::MeshCollider>(), ::testing::IsEmpty());
    EXPECT_EQ(world.find_scripts<engine::BoxCollider>().size(), 1u);
}

}  // namespace
}  // namespace test
