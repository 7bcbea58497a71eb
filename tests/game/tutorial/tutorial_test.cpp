/*
 * Tests the first-level tutorial: the chain of panels, the watcher that holds the player's aim,
 * the rule for which levels keep the panels, and the markers that fly to soldiers. The chain is
 * driven by messages sent by name, and each step is checked by which panels are active and by the
 * stored "tutorial" value, which turns to 1 at the last step. The watcher tests build on the
 * chain's fixture and add a player, a camera and a target to it. Level number, content folder and
 * game data are global, so the base fixture sets them before each test and resets them afterwards.
 */
#include <gmock/gmock.h>

#include "engine/camera/camera.h"
#include "engine/core/paths.h"
#include "engine/core/scene_file.h"
#include "engine/core/services.h"
#include "engine/core/world_internal.h"
#include "engine/input/input.h"
#include "engine/physics/components.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/progress/game_data.h"
#include "game/rifle/MouseLook.h"
#include "game/tutorial/check_shoot_tut.h"
#include "game/tutorial/hint_mover.h"
#include "game/tutorial/ingame_tutorial.h"
#include "game/tutorial/tut_manager.h"
#include "game/tutorial/tutorial_gate.h"
#include "tests/engine/core/world_fixture.h"

namespace test {
namespace {

using game::ingame_tutorial;

// Starts each test on level 1, where the tutorial applies, and points the content folder at the
// tutorial's own test data.
class TutorialTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::set_content_dir(QUELMORIA_TEST_DATA "/tutorial");
        // The cache follows the content folder: it is emptied after each change so that templates
        // from another folder are not reused.
        engine::clear_template_cache();
        game::game_data::set_Instance(nullptr);
        game::GameManager::level_no = 1;
    }
    void TearDown() override {
        engine::set_content_dir({});
        engine::clear_template_cache();
        game::game_data::set_Instance(nullptr);
        game::GameManager::level_no = 0;
    }
    engine::PrefStore& prefs = engine::prefs();
};

// The chain's panels, each hidden at first, and the chain itself.
class PanelChainTest : public TutorialTest {
  protected:
    void SetUp() override {
        TutorialTest::SetUp();
        engine::SceneNode* root = world.create_node("Tutorial");
        for (const char* name : {"bullets_point", "total_bullets", "remaning_time", "score",
                                 "auto_golden_shot", "stablizer", "aim", "shoot", "zoom_pan"}) {
            engine::SceneNode* n = world.create_node(name, root);
            n->set_active(false);
            panels[name] = n;
        }
        // The panels are assigned before any frame runs, so the chain has them all when it first
        // updates.
        chain = root->add_script<ingame_tutorial>();
        chain->bullets_point = panels["bullets_point"];
        chain->total_bullets = panels["total_bullets"];
        chain->remaning_time = panels["remaning_time"];
        chain->score = panels["score"];
        chain->auto_golden_shot = panels["auto_golden_shot"];
        chain->stablizer = panels["stablizer"];
        chain->aim = panels["aim"];
        chain->shoot = panels["shoot"];
        chain->zoom_pan = panels["zoom_pan"];
    }
    // Reads each panel's own active flag. The map is ordered by name, so with several panels
    // showing the result would be alphabetical, not in the order of the chain.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (const auto& [name, n] : panels)
            if (n->active_self()) out.push_back(name);
        return out;
    }
    // Goes through the message system instead of a direct call, so the test also depends on the
    // method being registered under that name.
    void step(const char* method) { world.send(&chain->node(), engine::MessageName(method)); }
    std::map<std::string, engine::SceneNode*> panels;
    ingame_tutorial* chain = nullptr;
};

TEST_F(PanelChainTest, EachStepShowsTheNextPanelAndTheLastStoresCompletion) {
    frames(1);
    EXPECT_EQ(shown(), std::vector<std::string>{"bullets_point"});
    struct Step {
        const char* method;
        const char* then_shown;  // null: none
    };
    // Through the zoom panel, then the aim branch from the steady-aim panel.
    const Step road[] = {{"total_bullets_tut", "total_bullets"},
                         {"time_tut", "remaning_time"},
                         {"score_tut", "score"},
                         {"wind_tut", "score"},
                         {"auto", "auto_golden_shot"},
                         {"stablizer_tut", "stablizer"},
                         {"zoom", "zoom_pan"},
                         {"shoot_tut", "shoot"}};
    // Each message must leave exactly one panel up, so the check also proves that the previous one
    // was hidden. The "wind_tut" step keeps the score panel, and "auto" then moves on from there.
    for (const Step& s : road) {
        SCOPED_TRACE(s.method);
        step(s.method);
        EXPECT_EQ(shown(), std::vector<std::string>{s.then_shown});
        // Completion must not be stored before the final step, or a player who left midway would
        // not see the tutorial again.
        EXPECT_EQ(prefs.get_int("tutorial", 0), 0);
    }
    step("shoot_tut_com");
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(prefs.get_int("tutorial", 0), 1);
}

TEST_F(PanelChainTest, AimBranchLeadsFromSteadyAimToTheShootPanel) {
    frames(1);
    // Leaves out "wind_tut": the chain can go from the score panel straight to "auto".
    for (const char* m : {"total_bullets_tut", "time_tut", "score_tut", "auto", "stablizer_tut"})
        step(m);
    step("aim_tut");
    EXPECT_EQ(shown(), std::vector<std::string>{"aim"});
    // The aim branch joins the zoom branch again at the shoot panel, and both finish with the same
    // message.
    step("aim_tut_com");
    EXPECT_EQ(shown(), std::vector<std::string>{"shoot"});
    step("shoot_tut_com");
    EXPECT_EQ(prefs.get_int("tutorial", 0), 1);
}

TEST_F(PanelChainTest, PanelsShowOnlyWhilePlaying) {
    engine::SceneNode* gui_node = world.create_node("Level controller");
    gui_node->set_tag(game::tags::ingamegui);
    auto* gui = gui_node->add_script<game::InGameGUI>();
    gui->Mode = -1;  // the briefing is up
    // Half a second of frames shows that the chain keeps waiting, not merely that it starts late.
    frames(30);
    EXPECT_EQ(shown(), std::vector<std::string>{});
    gui->Mode = 0;
    // The wait has not used up the first panel: it appears on the first frame of play.
    frames(1);
    EXPECT_EQ(shown(), std::vector<std::string>{"bullets_point"});
    step("total_bullets_tut");
    gui->Mode = 2;  // the level ends mid-chain
    frames(1);
    EXPECT_EQ(shown(), std::vector<std::string>{});
    // Ending the level hides the panel without counting the tutorial as done.
    EXPECT_EQ(prefs.get_int("tutorial", 0), 0);
}

TEST_F(PanelChainTest, CompletedTutorialShowsNoPanel) {
    // Stored before the first frame, so the chain finds it when it starts.
    prefs.set_int("tutorial", 1);
    frames(1);
    EXPECT_EQ(shown(), std::vector<std::string>{});
}

// The aim watcher over the chain: a camera on the player looking down the range at a board
// with a collider, the player's touch look, and the level controller's bullet count.
class AimWatcherTest : public PanelChainTest {
  protected:
    void SetUp() override {
        PanelChainTest::SetUp();
        engine::internals(world).add_system(&engine::input());
        engine::internals(world).add_system(&engine::physics_system(world));
        // The camera is a child of the player at the origin and looks along +z. The board is
        // centred at z = 20 and 0.2 thick, so the middle of the view meets its front face at 19.9.
        engine::SceneNode* player = world.create_node("Player");
        player->set_tag(game::tags::Player);
        look = player->add_script<game::MouseLook>();
        engine::SceneNode* cam = world.create_node("Camera", player);
        cam->set_tag(game::tags::MainCamera);
        cam->add_script<engine::Camera>();
        engine::SceneNode* board = world.create_node("Board");
        board->set_tag(game::tags::shooting_target);
        board->transform().set_position({0, 0, 20});
        board->add_script<engine::BoxCollider>()->size = {2, 2, 0.2f};
        engine::SceneNode* gui_node = world.create_node("Level controller");
        gui_node->set_tag(game::tags::ingamegui);
        gui = gui_node->add_script<game::InGameGUI>();
        watcher = chain->node().add_script<game::check_shoot_tut>();
        watcher->in_game_tut_script = chain;
        // The fields below are set after these frames, so nothing the scripts do on starting can
        // overwrite them.
        frames(2);
        look->start_x_rot_value = 0;  // no environment: the opening swing stays down the range
        gui->Mode = 0;
        // The count the watcher starts from; a drop to 4 later stands for the first shot.
        gui->bullet_remaining = 5;
    }
    game::MouseLook* look = nullptr;
    game::InGameGUI* gui = nullptr;
    game::check_shoot_tut* watcher = nullptr;
};

// Being on target is not enough. The watcher acts once the steady-aim panel is up and has had its
// time, then keeps the look switched off until a bullet is spent.
TEST_F(AimWatcherTest, HoldsTheAimOnceTheSteadyAimPanelAsksAndReleasesItAfterTheShot) {
    frames(5);  // on target, but the chain is still on its first panel
    EXPECT_FALSE(watcher->is_hitted);
    EXPECT_TRUE(look->enabled());
    for (const char* m : {"total_bullets_tut", "time_tut", "score_tut", "auto", "stablizer_tut"})
        step(m);
    // The crosshair is on the board already; the steady-aim panel is still given its time.
    frames(60);
    EXPECT_FALSE(watcher->is_hitted);
    EXPECT_EQ(shown(), std::vector<std::string>{"stablizer"});
    // At 60 frames a second the panel has now been up for 160 frames, about 2.7 s. The hold
    // therefore begins somewhere between 1 s and 2.7 s after the panel appears.
    frames(100);
    EXPECT_TRUE(watcher->is_hitted);
    EXPECT_FALSE(look->enabled());
    EXPECT_EQ(shown(), std::vector<std::string>{"aim"});
    // Time alone does not release the aim.
    frames(30);
    EXPECT_FALSE(look->enabled());
    gui->bullet_remaining = 4;  // the first shot
    // The watcher needs a frame to notice the lower count.
    frames(1);
    EXPECT_TRUE(look->enabled());
}

TEST(TutorialGate, KeepsThePanelsOnlyOnItsLevelsUntilCompleted) {
    game::tutorial_gate gate;
    struct Case {
        int level, mode;
        bool done, kept;
    };
    // The first row is the one that keeps the panels. Each other row changes a single input, so
    // each condition is shown to be enough to drop them.
    for (const Case& c : {Case{1, 0, false, true}, Case{1, 0, true, false},
                          Case{2, 0, false, false}, Case{1, 1, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.mode << " " << c.done);
        EXPECT_EQ(gate.keeps(c.level, c.mode, c.done), c.kept);
    }
}

// Has a camera at height 2 as the markers' starting point and a manager that launches them from
// the "hint_marker" template. Soldiers are added by each test, before it sends the start message.
class HintTest : public TutorialTest {
  protected:
    void SetUp() override {
        TutorialTest::SetUp();
        engine::SceneNode* cam = world.create_node("Camera");
        cam->set_tag(game::tags::MainCamera);
        cam->transform().set_position({0, 2, 0});
        cam->add_script<engine::Camera>();
        manager = world.create_node("Tutorial manager")->add_script<game::tut_manager>();
        manager->node().set_tag(game::tags::tut_manager);
        manager->enemy_hint_obj.name = "hint_marker";
    }
    engine::SceneNode* soldier(const glm::vec3& at) {
        engine::SceneNode* n = world.create_node("Soldier");
        n->set_tag(game::tags::enemy_soldier);
        n->transform().set_position(at);
        return n;
    }
    // Searches the world on each call, so markers that have gone are not in the result.
    std::vector<game::hint_mover*> hints() { return world.find_scripts<game::hint_mover>(); }
    game::tut_manager* manager = nullptr;
};

TEST_F(HintTest, MarkersStartAtTheCameraForEverySoldierOnTheFirstThreeLevels) {
    struct Case {
        int level;
        size_t markers;
    };
    for (const Case& c : {Case{1, 3}, Case{3, 3}, Case{4, 0}}) {
        SCOPED_TRACE(c.level);
        // Markers and soldiers of the previous case would add to the counts: with three soldiers
        // left over, level 3 would give six markers instead of three. The frame that follows comes
        // before the new soldiers are made.
        for (auto* h : hints()) world.destroy(&h->node());
        for (auto* s : world.find_all_with_tag(game::tags::enemy_soldier)) world.destroy(s);
        frames(1);
        game::GameManager::level_no = c.level;
        for (const glm::vec3& at : {glm::vec3(5, 0, 20), glm::vec3(-5, 0, 30), glm::vec3(0, 0, 40)})
            soldier(at);
        world.send(&manager->node(), game::msg::custom_start);
        ASSERT_EQ(hints().size(), c.markers);
        for (auto* h : hints()) {
            // Checked before any frame runs, so the markers have not yet left the camera.
            EXPECT_EQ(h->transform().position(), glm::vec3(0, 2, 0));
            EXPECT_NE(h->enemy_player.get(), nullptr);
        }
    }
}

// Both soldiers stand at the camera's height, 10 and 1000 units away, so one marker arrives during
// the test and the other is still on its way when its soldier is destroyed.
TEST_F(HintTest, MarkerFliesToItsSoldierAndGoesAwayThereOrWhenTheSoldierDies) {
    soldier({0, 2, 10});
    engine::SceneNode* far = soldier({0, 2, 1000});
    world.send(&manager->node(), game::msg::custom_start);
    frames(30);  // 0.5 s at 10 units a second
    for (auto* h : hints())
        EXPECT_NEAR(glm::length(h->transform().position() - glm::vec3(0, 2, 0)), 5, 0.2f);
    // Now 70 frames in all, about 1.17 s or 11.7 units of flight: past the near soldier at 10 and
    // far short of the other.
    frames(40);
    ASSERT_EQ(hints().size(), 1u);  // the near one arrived
    EXPECT_EQ(hints()[0]->enemy_player.get(), far);
    world.destroy(far);
    frames(2);
    EXPECT_TRUE(hints().empty());
}

// The message both clears the help flag and deactivates the manager's node.
TEST_F(HintTest, StopHelpSwitchesTheLauncherOff) {
    world.send(&manager->node(), engine::MessageName("stop_help"));
    EXPECT_FALSE(manager->node().active_self());
    EXPECT_FALSE(manager->should_show_help);
}

}  // namespace
}  // namespace test
