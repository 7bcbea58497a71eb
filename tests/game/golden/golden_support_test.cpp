// The smaller pieces around the golden bullet: the bullet settings, the level-start reset,
// the tint fader and the panel slide-in.
#include <gmock/gmock.h>

#include "engine/scene_render/mesh_renderer.h"
#include "game/golden/bullet_manager.h"
#include "game/golden/curveMove.h"
#include "game/golden/fade_in_out.h"
#include "game/golden/golden_bullet_setter.h"
#include "game/golden/golden_effect_controller.h"
#include "tests/game/golden/golden_fixture.h"

namespace test {

using GoldenSupportTest = GoldenTest;

// The loop checks before it adds a soldier, so the index equals the number of tagged enemies: 0
// gives false, 1 true, 2 false. Three soldiers exist when it ends.
TEST_F(GoldenSupportTest, GoldenBulletOnlyWithExactlyOneEnemyLeft) {
    auto* settings = world.create_node("Settings")->add_script<game::bullet_manager>();
    settings->set_enemy_tag("");  // ignored
    EXPECT_EQ(settings->enemy_tag, "enemy_soldier");
    const bool expected[] = {false, true, false};
    for (int enemies = 0; enemies < 3; ++enemies) {
        SCOPED_TRACE(enemies);
        EXPECT_EQ(settings->should_golden_bullet(), expected[enemies]);
        world.create_node("Soldier")->set_tag("enemy_soldier");
    }
    // After the switch the three soldiers no longer count, because they still carry the old tag.
    // The count under the new tag starts at 0 and becomes 1 with the hit volume.
    settings->set_enemy_tag("Enemy");
    EXPECT_FALSE(settings->should_golden_bullet());
    world.create_node("Hit volume")->set_tag("Enemy");
    EXPECT_TRUE(settings->should_golden_bullet());
}

// The flag is static, so a flight cut short would leave it set for the next level. The test sets
// it by hand to play that part.
TEST_F(GoldenSupportTest, LevelStartClearsALeftOverFlightFlag) {
    game::golden_effect_controller::is_golden_bullet = true;
    world.create_node("Level")->add_script<game::golden_bullet_setter>();
    EXPECT_TRUE(game::golden_effect_controller::is_golden_bullet);  // not while being created
    frames(1);
    EXPECT_FALSE(game::golden_effect_controller::is_golden_bullet);
}

TEST_F(GoldenSupportTest, TintRisesFromClearToHalfAndStops) {
    engine::SceneNode* n = world.create_node("Bullet");
    auto* mesh = n->add_script<engine::MeshRenderer>();
    // The tint starts at full alpha, so a first sample of about 0.0117 shows that the fade begins
    // at zero and not at the current alpha.
    mesh->set_color("_TintColor", {1, 0.8f, 0.2f, 1});
    auto* fader = n->add_script<game::fade_in_out>();
    fader->render_to_fade = mesh;
    fader->fade_out();
    std::vector<float> alphas;
    // The cap of 120 frames turns a fade that does not finish into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 120 && fader->is_fade_out; ++i) {
        frames(1);
        const glm::vec4 tint = mesh->get_color("_TintColor");
        EXPECT_EQ(glm::vec3(tint), glm::vec3(1, 0.8f, 0.2f));
        alphas.push_back(tint.w);
    }
    ASSERT_FALSE(fader->is_fade_out);
    // 0.7 per second: half strength after 43 frames of 1/60 s.
    EXPECT_EQ(alphas.size(), 43u);
    // One step is 0.7 / 60, about 0.0117. After 42 steps alpha is 0.49, after 43 about 0.502, so
    // the last sample is the first to reach one half and may lie slightly above it.
    EXPECT_NEAR(alphas.front(), 0.7f / 60, 1e-5f);
    EXPECT_GE(alphas.back(), 0.5f);
    EXPECT_LT(alphas[alphas.size() - 2], 0.5f);
    frames(10);
    EXPECT_EQ(mesh->get_color("_TintColor").w, alphas.back());
}

class CurveMoveTest : public GoldenTest {
  protected:
    // The panel is placed before the script is added, so the position the slide returns to is rest
    // and not the origin.
    void SetUp() override {
        GoldenTest::SetUp();
        panel = world.create_node("Panel");
        panel->transform().set_position(rest);
        extra = world.create_node("Extra");
        slide = panel->add_script<game::curveMove>();
        slide->next_obj = {extra->ref()};
    }
    const glm::vec3 rest{400, 300, 0};
    engine::SceneNode *panel, *extra;
    game::curveMove* slide;
};

TEST_F(CurveMoveTest, SlidesInFromItsOffsetAndShowsTheRestHalfWay) {
    struct Case {
        const char* name;
        float time_scale;
        int frames_to_half;  // at least this many frames before next_obj shows
        int frames_to_rest;
    };
    const Case cases[] = {
        {"playing", 1, 30, 61},
        {"paused: a fortieth per frame", 0, 20, 41},
        {"slow motion counts as paused", 0.1f, 18, 41},
    };
    // One panel and script serve the three cases, so each case resets position and step while the
    // panel is inactive. Activating it again starts a new slide under the new time scale.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->set_active(false);
        panel->transform().set_position(rest);
        slide->incrementStep = 1;
        world.time().set_time_scale(c.time_scale);
        panel->set_active(true);
        frames(1);
        EXPECT_LT(panel->transform().position().x, rest.x - 150);
        EXPECT_FALSE(extra->active_self());
        // The frame counts add up to frames_to_rest. When playing, 1 + 28 = 29 frames pass with
        // the extra node still hidden, then 32 more make 61 and the panel is at rest.
        frames(c.frames_to_half - 2);
        EXPECT_FALSE(extra->active_self());
        frames(c.frames_to_rest - c.frames_to_half + 1);
        EXPECT_TRUE(extra->active_self());
        const glm::vec3 p = panel->transform().position();
        EXPECT_NEAR(p.x, rest.x, 1e-3f);
        EXPECT_EQ(p.y, rest.y);
    }
}

TEST_F(CurveMoveTest, StartsOffsetAlongThePanelsOwnAxes) {
    frames(1);
    EXPECT_EQ(panel->transform().position(), rest + glm::vec3(-200, 0, 0));
    panel->set_active(false);
    panel->transform().set_position(rest);
    panel->transform().set_euler({0, 90, 0});
    panel->set_active(true);
    // No frame runs after the activation, so the offset must already be applied inside set_active.
    // With a yaw of 90 degrees the panel's own -X points along world +Z, which turns the shift of
    // -200 in x into +200 in z.
    const glm::vec3 p = panel->transform().position();
    EXPECT_NEAR(p.x, rest.x, 1e-3f);
    EXPECT_NEAR(p.z, rest.z + 200, 1e-3f);
}

TEST_F(CurveMoveTest, HiddenMidSlideKeepsItsRestPosition) {
    // After 15 frames the panel is still on its way. If activation took that spot as the new rest
    // position, the slide would end short of the real one.
    frames(15);
    panel->set_active(false);
    panel->set_active(true);
    frames(70);
    EXPECT_NEAR(glm::distance(panel->transform().position(), rest), 0, 1e-3f);
}

TEST_F(CurveMoveTest, WithoutQuickSlideThePanelStays) {
    slide->quickSlide = false;
    frames(70);
    EXPECT_EQ(panel->transform().position(), rest);
    EXPECT_TRUE(extra->active_self());
}

}  // namespace test
