// Launcher weapons: fire rate, magazine and reload, the rocket allowance, sound, the weapon
// controller's fire control and crosshair.
#include <gmock/gmock.h>

#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/journal.h"
#include "engine/input/input.h"
#include "engine/physics/components.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "game/core/names.h"
#include "game/level/InGameGUI.h"
#include "game/progress/GameManager1.h"
#include "game/rifle/Damage.h"
#include "game/rifle/WeaponController.h"
#include "game/rifle/WeaponLauncher.h"
#include "tests/game/enemies/combat_fixture.h"

namespace test {
namespace {

using game::WeaponLauncher;

// Fixture for launchers fired by calling Shoot() directly. Shots are recognised by the "Missile"
// nodes that appear and sounds by the engine's records. A test creates a launcher, sets its
// fields, and only then runs the first frame, so that the launcher starts with those values.
class LauncherTest : public CombatTest {
  protected:
    void SetUp() override {
        CombatTest::SetUp();
        engine::clear_records();
        game::GameManager1::isSoundMute = false;
    }
    void TearDown() override {
        // The mute flag is static and outlives the test, so a test that raised it would silence
        // those after it.
        game::GameManager1::isSoundMute = false;
        CombatTest::TearDown();
    }
    WeaponLauncher* launcher(bool rockets = false) {
        auto* n = world.create_node("Launcher");
        auto* l = n->add_script<WeaponLauncher>();
        l->Missile.name = "test_missile";
        l->is_rocket_launcher = rockets;
        l->Spread = 0;
        return l;
    }
    // Holds the trigger for `seconds`: Shoot() every frame of 0.02 s; the game times of the
    // shots that left the launcher.
    std::vector<double> hold(WeaponLauncher* l, double seconds) {
        std::vector<double> shots;
        // Adding 0.5 rounds to the nearest whole frame, since the division may land just below a
        // whole number and the cast would drop a frame. 0.2 s gives 10 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) {
            const int before = count_named("Missile");
            l->Shoot();
            // No frame runs between the two counts, so an older missile that disappears during a
            // step cannot hide a new one.
            if (count_named("Missile") > before) shots.push_back(engine::game_time().time());
            steps(1);
        }
        return shots;
    }
    // Counts from the last clearing of the records, so tests that care about one phase take a
    // difference.
    int sounds() const { return static_cast<int>(engine::recorded("sounds").size()); }
};

TEST_F(LauncherTest, HeldFireShootsAtMostOnceEveryTwoFireRates) {
    auto* l = launcher();
    l->InfinityAmmo = true;
    steps(1);
    const auto shots = hold(l, 2);
    ASSERT_GE(shots.size(), 8u);
    // The small allowance absorbs rounding when two game times are subtracted.
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_GE(shots[i] - shots[i - 1], 0.2 - 1e-9) << i;
    // Shots 0.2 s apart fit at most 10 times into 2 s. The lower bound of 8 leaves room for
    // intervals that end between frames.
    EXPECT_LE(shots.size(), 10u);
}

TEST_F(LauncherTest, MagazineEmptiesThenReloadsAfterItsTime) {
    auto* l = launcher();
    l->Ammo = l->AmmoMax = 3;
    l->FireRate = 0;
    l->ReloadTime = 1;
    steps(1);
    // At a rate of 0 the three rounds go in the first three frames. The other seven calls fire
    // nothing, but their frames already count towards the reload.
    EXPECT_EQ(hold(l, 0.2).size(), 3u);
    EXPECT_TRUE(l->Reloading);
    EXPECT_EQ(l->Ammo, 0);
    play(0.5);
    // About 0.14 s of the reload passed during hold(), so after another 0.5 s roughly 0.36 is
    // left, which the tolerance allows for.
    EXPECT_NEAR(l->ReloadingProcess, 0.5, 0.15);  // counts down from 1
    play(0.4);
    // 0.14 + 0.5 + 0.4 is about 1.04 s, just past the reload time of 1.
    EXPECT_FALSE(l->Reloading);
    EXPECT_EQ(l->Ammo, 3);
}

TEST_F(LauncherTest, InfiniteAmmoNeverReloads) {
    auto* l = launcher();
    l->Ammo = l->AmmoMax = 2;
    l->InfinityAmmo = true;
    l->FireRate = 0;
    steps(1);
    // Twenty frames from a magazine of 2, so the magazine is not what limits the fire.
    EXPECT_EQ(hold(l, 0.4).size(), 20u);  // a rate of 0 fires every frame
    EXPECT_FALSE(l->Reloading);
}

TEST_F(LauncherTest, RocketAllowanceOfTwoFiresTwiceForTheLevel) {
    // Set before the level controller and the launcher start, since both take their count of 2
    // from it.
    set_rocket_allowance(2);
    auto* gui = level_controller();
    auto* l = launcher(true);
    // Unlimited ammunition does not lift the rocket allowance: the launcher still stops after two.
    l->InfinityAmmo = true;
    steps(1);
    EXPECT_EQ(l->rockets_remaining, 2);
    EXPECT_EQ(gui->rocket_remaining, 2);
    play(0.2);
    l->Shoot();
    EXPECT_EQ(gui->rocket_remaining, 1);
    play(0.5);
    l->Shoot();
    EXPECT_EQ(gui->rocket_remaining, 0);
    // Spent, it clicks dry at the pace it would fire (every two fire rates), and fires nothing.
    l->SoundEmpty = engine::ClipRef{"sfx/launcher_empty"};
    l->FireRate = 0.25f;
    const int before = sounds();
    EXPECT_EQ(hold(l, 1).size(), 0u);
    // Two fire rates are 0.5 s, so one second of holding gives two clicks.
    EXPECT_EQ(sounds() - before, 2);
    EXPECT_EQ(count_named("Missile"), 2);
    l->increase_rockets(1);
    // One added rocket makes the launcher fire again, once, and then it is spent as before.
    EXPECT_EQ(hold(l, 0.5).size(), 1u);
    set_rocket_allowance(0);
}

TEST_F(LauncherTest, WithoutAMissileItStillSpendsAmmunition) {
    auto* l = launcher();
    l->Missile.name.clear();
    l->FireRate = 0;
    l->SoundGun = {engine::ClipRef{"sfx/rifle_shot"}};
    steps(1);
    // The returned shot times are of no use here, because hold() recognises a shot by its missile.
    // Ammo and the sound show that the launcher fired.
    hold(l, 0.1);
    EXPECT_EQ(count_named("Missile"), 0);
    EXPECT_LT(l->Ammo, 10);
    EXPECT_GE(sounds(), 1);
}

TEST_F(LauncherTest, NoSoundWhenSoundIsOff) {
    game::GameManager1::isSoundMute = true;
    auto* l = launcher();
    l->Ammo = l->AmmoMax = 1;
    l->FireRate = 0;
    l->ReloadTime = 0.2f;
    // All three sounds are set, so the silence comes from the flag and not from missing clips.
    l->SoundGun = {engine::ClipRef{"sfx/rifle_shot"}};
    l->SoundReloading = engine::ClipRef{"sfx/reload"};
    l->SoundReloaded = engine::ClipRef{"sfx/bolt"};
    steps(1);
    // Thirty frames with one round and a reload of 0.2 s leave time for at least a second shot, so
    // the reload sounds had their chance too.
    hold(l, 0.6);
    EXPECT_GE(count_named("Missile"), 2);  // fired, reloaded, fired again
    EXPECT_EQ(sounds(), 0);
}

TEST_F(LauncherTest, SeekerLocksOnAfterItsTimeAndLetsGoOutsideTheCone) {
    auto* l = launcher();
    l->Seeker = true;
    l->TimeToLock = 1;
    l->AimDirection = 0.9f;
    l->DistanceLock = 100;
    auto* ahead = world.create_node("Ahead");
    ahead->set_tag(game::tags::Enemy);
    // Both enemies stand 50 units away, well within DistanceLock, so only the direction decides
    // between them: this one is straight ahead, the other at a right angle.
    ahead->transform().set_position({0, 0, 50});
    auto* aside = world.create_node("Aside");
    aside->set_tag(game::tags::Enemy);
    aside->transform().set_position({50, 0, 0});
    steps(1);
    // Just short of the lock time of 1 s; the next 0.2 s carries it past.
    play(0.9);
    EXPECT_FALSE(l->target);
    play(0.2);
    EXPECT_EQ(l->target.get(), ahead);
    ahead->transform().set_position({0, 0, 150});  // beyond DistanceLock
    steps(1);
    EXPECT_FALSE(l->target);
    ahead->transform().set_position({0, 0, 50});
    // Back in range for a single frame, far less than the lock time, so a target that returned at
    // once would mean the old time had been kept.
    steps(1);
    EXPECT_FALSE(l->target);  // the lock timer started again
}

// Only one marker shows at a time: the lock-on marker while the timer runs, the locked marker once
// the target is held, and neither when no enemy is in the cone.
TEST_F(LauncherTest, MarkersFollowTheCandidateThenTheLockedTarget) {
    world.create_node("Canvas")->add_script<engine::Canvas>();
    main_camera();
    auto* l = launcher();
    l->Seeker = true;
    l->TimeToLock = 0.5f;
    l->TargetLockOnTexture.name = "crosshair";
    l->TargetLockedTexture.name = "scope_mask";
    auto* enemy = world.create_node("Enemy");
    enemy->set_tag(game::tags::Enemy);
    enemy->transform().set_position({0, 0, 40});
    steps(2);
    engine::SceneNode* lock_on = world.find_name("Lock-on marker");
    engine::SceneNode* locked = world.find_name("Locked marker");
    // Fatal, because both nodes are read straight away. The markers are created by the launcher
    // itself once it runs.
    ASSERT_TRUE(lock_on && locked);
    EXPECT_TRUE(lock_on->active_self());
    EXPECT_FALSE(locked->active_self());
    EXPECT_NEAR(lock_on->transform().position().x, 640, 1);  // the screen centre
    play(0.6);
    EXPECT_FALSE(lock_on->active_self());
    EXPECT_TRUE(locked->active_self());
    enemy->transform().set_position({0, 0, -40});  // behind: out of the cone
    steps(1);
    EXPECT_FALSE(lock_on->active_self());
    EXPECT_FALSE(locked->active_self());
}

// Adds a weapon controller with two models, two launchers and a fire control on the screen. The
// models and launchers are matched by index, and CurrentWeapon is that index.
class WeaponControllerTest : public LauncherTest {
  protected:
    game::WeaponController* rig(game::InGameGUI* gui) {
        auto* n = world.create_node("Rig");
        auto* c = n->add_script<game::WeaponController>();
        for (int i = 0; i < 2; ++i) {
            auto* model = world.create_node("Model " + std::to_string(i), n);
            c->weapon_models.push_back(model);
            auto* l = launcher();
            l->node().set_parent(n);
            // With no delay a held control fires on every frame, so one frame of holding spends
            // exactly one round.
            l->FireRate = 0;
            c->WeaponLists.push_back(&l->node());
        }
        auto* btn = world.create_node("fire_btn");
        auto* rect = btn->add_script<engine::Rect>();
        // Anchors and pivot at 0 with a size of 100 make the control cover 0 to 100 on both axes,
        // so a touch at 50, 50 is on it and one at 1000, 600 is not.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0, 0};
        rect->sizeDelta = {100, 100};
        btn->add_script<engine::Image>();
        return c;
    }
    WeaponLauncher* launcher_of(game::WeaponController* c, int i) {
        return c->WeaponLists[static_cast<size_t>(i)]->get_script<WeaponLauncher>();
    }
};

TEST_F(WeaponControllerTest, ShowsWeaponOneFiresOnTheControlAndSwitchesOnG) {
    auto* gui = level_controller();
    auto* c = rig(gui);
    main_camera();
    steps(1);
    gui->can_fire = true;  // the level controller allows fire a moment after the start
    EXPECT_EQ(c->CurrentWeapon, 1);
    EXPECT_FALSE(c->weapon_models[0]->active_self());
    EXPECT_TRUE(c->weapon_models[1]->active_self());
    EXPECT_TRUE(gui->should_show_crosshair);

    engine::input().push_touch(0, engine::TouchPhase::Began, {1000, 600});  // off the control
    steps(1);
    EXPECT_EQ(launcher_of(c, 1)->Ammo, 10);
    engine::input().push_touch(0, engine::TouchPhase::Ended, {1000, 600});
    engine::input().push_touch(1, engine::TouchPhase::Began, {50, 50});
    // A single frame with the second finger on the control: 10 rounds become 9.
    steps(1);
    EXPECT_EQ(launcher_of(c, 1)->Ammo, 9);
    // Lifted before the weapon is switched, or the held touch would go on firing and spoil the
    // count for the other launcher.
    engine::input().push_touch(1, engine::TouchPhase::Ended, {50, 50});
    steps(1);

    engine::input().push_key("G", true);
    steps(1);
    engine::input().push_key("G", false);
    EXPECT_EQ(c->CurrentWeapon, 0);
    EXPECT_TRUE(c->weapon_models[0]->active_self());
    EXPECT_FALSE(c->weapon_models[1]->active_self());
    EXPECT_FALSE(gui->should_show_crosshair);
    c->LaunchWeapon(5);  // no such launcher: nothing
    gui->Mode = 1;       // paused: the control does nothing
    engine::input().push_key("F", true);
    steps(3);
    // Three frames with the fire key held leave all 10 rounds, because the level is paused.
    EXPECT_EQ(launcher_of(c, 0)->Ammo, 10);
}

TEST_F(WeaponControllerTest, SwitchControlIsTappedAndTheFireControlCountsTheRockets) {
    set_rocket_allowance(1);
    auto* gui = level_controller();
    auto* c = rig(gui);
    // Changed before the first frame, so the launcher starts as a rocket launcher and takes the
    // allowance of 1.
    launcher_of(c, 0)->is_rocket_launcher = true;
    engine::SceneNode* fire = world.find_name("fire_btn");
    // Adds a child to the fire control under the given name. These children exist before the first
    // frame, and the controller then shows or hides them to match the current weapon and its
    // rockets.
    auto part = [&](const char* name, bool text) {
        auto* n = world.create_node(name, fire);
        if (text) n->add_script<engine::Text>()->text = "LAUNCH";
        return n;
    };
    engine::SceneNode* label = part("Label", true);
    engine::SceneNode* count = part("Rockets", true);
    engine::SceneNode* none = part("No rockets", false);
    auto* fire_image = fire->get_script<engine::Image>();
    fire_image->color = {1, 0.5f, 0, 0.8f};
    auto* switch_button = world.create_node("change_weapon")->add_script<engine::Button>();
    switch_button->node().add_script<engine::Image>();
    main_camera();
    steps(1);
    gui->can_fire = true;
    EXPECT_FALSE(count->active_self());  // the rapid gun counts no rockets

    switch_button->press();
    steps(1);
    EXPECT_EQ(c->CurrentWeapon, 0);
    EXPECT_TRUE(count->active_self());
    EXPECT_EQ(count->get_script<engine::Text>()->text, "1");
    EXPECT_TRUE(label->active_self());
    EXPECT_FALSE(none->active_self());

    engine::input().push_key("F", true);
    steps(1);
    engine::input().push_key("F", false);
    // The rocket leaves in the frame with the key down; this further frame lets the control show
    // the new count.
    steps(1);
    EXPECT_EQ(launcher_of(c, 0)->rockets_remaining, 0);
    EXPECT_TRUE(none->active_self());
    EXPECT_FALSE(label->active_self());
    EXPECT_FALSE(count->active_self());
    EXPECT_LT(fire_image->color.w, 0.8f);  // dimmed

    gui->Mode = 1;  // paused: the switch does nothing
    switch_button->press();
    steps(1);
    EXPECT_EQ(c->CurrentWeapon, 0);
    gui->Mode = 0;
    switch_button->press();
    steps(1);
    // One switch after the pause gives weapon 1. Had the press made during the pause been kept,
    // two switches would have led back to 0.
    EXPECT_EQ(c->CurrentWeapon, 1);
    EXPECT_TRUE(label->active_self());
    EXPECT_FALSE(none->active_self());
    // Leaving the empty launcher restores the alpha the image had at the start, not full opacity.
    EXPECT_FLOAT_EQ(fire_image->color.w, 0.8f);
    set_rocket_allowance(0);
}

TEST_F(WeaponControllerTest, RedCrosshairWhileAnEnemyIsUnderTheCentre) {
    auto* gui = level_controller();
    rig(gui);
    auto* cam = main_camera();
    auto* enemy = world.create_node("Soldier");
    enemy->set_tag(game::tags::Enemy);
    enemy->transform().set_position({0, 0, 20});
    enemy->add_script<engine::BoxCollider>();
    steps(1);
    gui->can_fire = true;
    // can_fire is raised after the first frame, so another is needed before the crosshair can
    // react.
    steps(1);
    EXPECT_TRUE(gui->red_cross_hair);
    // Turns the camera a quarter turn to look along the x axis, leaving the soldier at 20 on the z
    // axis out of its centre.
    cam->node().transform().set_euler({0, 90, 0});
    steps(1);
    EXPECT_FALSE(gui->red_cross_hair);
}

}  // namespace
}  // namespace test
