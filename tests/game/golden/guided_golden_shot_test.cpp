/*
 * Tests how the guided shot picks a head, turns the camera to it, taps zoom and shoot, and hands
 * control back. The target is chosen by angle to the line of sight among nodes with the head tag.
 * The recorder on the player node notes the zoom and shoot messages with their game time, so the
 * schedule can be measured from the moment of the call. Tests run a frame between adding the
 * script and calling play_golden_shot, which lets it find the player first. The auto-shot flag and
 * the zoom state are static and outlive a single script.
 */
#include "game/golden/guided_golden_shot.h"

#include <gmock/gmock.h>

#include <glm/geometric.hpp>

#include "engine/camera/camera.h"
#include "engine/camera/first_person_controller.h"
#include "game/core/names.h"
#include "game/rifle/Gun.h"
#include "game/rifle/MouseLook.h"
#include "tests/game/golden/golden_fixture.h"

namespace test {

using game::guided_golden_shot;
using ::testing::ElementsAre;

// Gun::Zooming is static and decides whether the zoom message is sent. It is cleared on both sides
// of a test so that one which sets it cannot change the messages seen by the next.
class GuidedShotTest : public GoldenTest {
  protected:
    engine::SceneNode* head(const glm::vec3& at) {
        engine::SceneNode* n = world.create_node("Centre");
        n->set_tag(game::tags::head);
        n->transform().set_position(at);
        return n;
    }
    void SetUp() override {
        GoldenTest::SetUp();
        game::Gun::Zooming = false;
    }
    void TearDown() override {
        game::Gun::Zooming = false;
        GoldenTest::TearDown();
    }
};

TEST_F(GuidedShotTest, AimsAtTheHeadNearestTheLineOfSight) {
    struct Case {
        const char* name;
        float player_yaw;
        std::vector<glm::vec3> heads;
        int expected;  // index into heads, -1 for none
    };
    // In the first case the heads lie about 45, 2.9 and 21.8 degrees off the line of sight, so
    // index 1 wins although it is the farthest. In the yaw case the player faces +X, which puts
    // {10, 0, 1} about 5.7 degrees off and {0, 0, 10} a full 90.
    const Case cases[] = {
        {"smallest angle wins", 0, {{10, 0, 10}, {0, 1, 20}, {-4, 0, 10}}, 1},
        {"angle, not distance", 0, {{1, 0, 1}, {0, 0, 300}}, 1},
        {"to the side beats behind", 0, {{0, 0, -10}, {10, 0, 0}}, 1},
        {"the player's own facing", 90, {{0, 0, 10}, {10, 0, 1}}, 1},
        {"none", 0, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneNode* player = world.create_node("Player");
        player->transform().set_position({0, 0, 0});
        player->transform().set_euler({0, c.player_yaw, 0});
        std::vector<engine::SceneNode*> heads;
        for (const glm::vec3& p : c.heads) heads.push_back(head(p));
        engine::SceneNode* got = guided_golden_shot::nearest_to_line_of_sight(
            player->transform().position(), player->transform().forward());
        EXPECT_EQ(got, c.expected < 0 ? nullptr : heads[c.expected]);
        // Heads left over from one case would compete in the next, since the search goes by tag.
        // The frame after the destroy calls lets them take effect.
        for (engine::SceneNode* h : heads) world.destroy(h);
        world.destroy(player);
        frames(1);
    }
}

// The three heads are about 16.7 degrees off the axis, so a later head with an equal angle must
// not replace an earlier one. The expected node comes from the tag search itself, which keeps the
// test free of assumptions about search order.
TEST_F(GuidedShotTest, OfEqualAnglesTheOneFoundFirstIsTargeted) {
    head({3, 0, 10});
    head({-3, 0, 10});
    head({0, 3, 10});
    engine::SceneNode* first = world.find_all_with_tag(game::tags::head).front();
    EXPECT_EQ(guided_golden_shot::nearest_to_line_of_sight({0, 0, 0}, {0, 0, 1}), first);
}

TEST_F(GuidedShotTest, TurnsTheCameraZoomsAndShootsOnItsSchedule) {
    engine::SceneNode* player = tagged("Player", game::tags::Player);
    auto* look = player->add_script<game::MouseLook>();
    auto* controller = player->add_script<engine::FirstPersonController>();
    engine::SceneNode* cam = world.create_node("Main Camera", player);
    cam->set_tag(game::tags::MainCamera);
    cam->transform().set_local_position({0, 1, 0});
    cam->add_script<engine::Camera>();
    // The camera sits 1 above the player and the board is at height 1, so the turn is a level 45
    // degrees.
    engine::SceneNode* board = head({10, 1, 10});
    engine::SceneNode* hud = world.create_node("Buttons");
    auto* shot = world.create_node("Items")->add_script<guided_golden_shot>();
    // The empty reference exercises the error line in the log, while the valid entry before it
    // must still be hidden.
    shot->objs_to_disable = {hud->ref(), engine::NodeRef()};
    frames(1);
    ASSERT_EQ(shot->player.get(), player);

    const double t0 = world.time().time();
    shot->play_golden_shot();
    EXPECT_TRUE(guided_golden_shot::is_auto_shot);
    EXPECT_FALSE(hud->active_self());
    ASSERT_FALSE(engine::log_lines().empty());
    EXPECT_EQ(engine::log_lines().back().text, "guided_golden_shot Error : Obj not found");

    // Controls go off 0.1 s in; the camera faces the board a frame later.
    double controls_off = -1, facing = -1, flag_down = -1;
    // Two seconds cover the whole sequence, which ends about 0.62 s in. Each variable keeps the
    // first frame an event was seen, and one left at -1 fails the checks below.
    for (int i = 0; i < 120; ++i) {
        frames(1);
        const double t = world.time().time() - t0;
        if (controls_off < 0 && !controller->enabled()) {
            controls_off = t;
            EXPECT_FALSE(look->enabled());
        }
        const glm::vec3 to_board =
            glm::normalize(board->transform().position() - cam->transform().position());
        // A dot product above 0.9999 means the camera is within about 0.8 degrees of the board.
        if (facing < 0 && glm::dot(cam->transform().forward(), to_board) > 0.9999f) facing = t;
        if (flag_down < 0 && !guided_golden_shot::is_auto_shot) flag_down = t;
    }
    const double frame = 1.0 / 60;
    EXPECT_NEAR(controls_off, 0.1, frame);
    EXPECT_NEAR(facing, controls_off + frame, 1e-9);
    const GoldenRecorder::Entry* zoom = GoldenRecorder::find("zoom_pressed");
    const GoldenRecorder::Entry* shoot = GoldenRecorder::find("shoot_pressed");
    ASSERT_TRUE(zoom && shoot);
    // Steps happen on frame boundaries, so the waits may run over by a frame; the tolerances allow
    // for that. Zoom comes near 0.27 s, shoot near 0.42 s, and the flag drops near 0.62 s.
    EXPECT_NEAR(zoom->time - t0, 0.25 + frame, 2 * frame);
    EXPECT_NEAR(shoot->time - zoom->time, 0.15, frame);
    EXPECT_NEAR(flag_down - (shoot->time - t0), 0.2, frame);
    EXPECT_THAT(GoldenRecorder::names(), ElementsAre("zoom_pressed", "shoot_pressed"));
    EXPECT_TRUE(hud->active_self());
    EXPECT_TRUE(controller->enabled());
    EXPECT_TRUE(look->enabled());
}

TEST_F(GuidedShotTest, AlreadyZoomedInItOnlyShoots) {
    tagged("Player", game::tags::Player);
    head({0, 0, 10});
    auto* shot = world.create_node("Items")->add_script<guided_golden_shot>();
    frames(1);
    game::Gun::Zooming = true;
    shot->play_golden_shot();
    frames(60);
    EXPECT_THAT(GoldenRecorder::names(), ElementsAre("shoot_pressed"));
    EXPECT_FALSE(guided_golden_shot::is_auto_shot);
}

TEST_F(GuidedShotTest, WithoutAnAimPointNothingIsFired) {
    tagged("Player", game::tags::Player);
    engine::SceneNode* hud = world.create_node("Buttons");
    auto* shot = world.create_node("Items")->add_script<guided_golden_shot>();
    shot->objs_to_disable = {hud->ref()};
    frames(1);
    shot->play_golden_shot();
    // Checked straight after the call: with no head to aim at, the buttons must not be left hidden
    // nor the flag raised. The later 60 frames would expose a message that was scheduled anyway.
    EXPECT_TRUE(hud->active_self());
    EXPECT_FALSE(guided_golden_shot::is_auto_shot);
    frames(60);
    EXPECT_TRUE(GoldenRecorder::log().empty());
}

TEST_F(GuidedShotTest, DisablingMidShotLowersTheFlagAndGivesControlBack) {
    engine::SceneNode* player = tagged("Player", game::tags::Player);
    auto* controller = player->add_script<engine::FirstPersonController>();
    head({0, 0, 10});
    auto* shot = world.create_node("Items")->add_script<guided_golden_shot>();
    frames(1);
    shot->play_golden_shot();
    // Ten frames are about 0.17 s, after the controls go off at 0.1 s and before the zoom at about
    // 0.27 s. The checks after the node is disabled run without another frame, so the clean-up has
    // to be immediate.
    frames(10);
    ASSERT_FALSE(controller->enabled());
    shot->node().set_active(false);
    EXPECT_FALSE(guided_golden_shot::is_auto_shot);
    EXPECT_TRUE(controller->enabled());
}

}  // namespace test
