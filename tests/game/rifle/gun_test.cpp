// The rifle: its states and their timings, what a shot hits and what follows, the scope.
#include "game/rifle/Gun.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/first_person_controller.h"
#include "engine/core/journal.h"
#include "engine/fx/particle_emitter.h"
#include "engine/physics/components.h"
#include "engine/ui/slider.h"
#include "game/core/names.h"
#include "game/golden/guided_golden_shot.h"
#include "game/level/InGameGUI.h"
#include "game/level/target_controller.h"
#include "game/progress/game_data.h"
#include "game/rifle/GunHanddle.h"
#include "game/rifle/input_relay.h"
#include "tests/game/rifle/rifle_fixture.h"

namespace test {
namespace {

using game::Gun;

// Builds a clip by value for rig() to hand to add_clip(). The length is in seconds and decides how
// long the bolt and reload states last: the tests expect a state to end at 0.9 of its clip, about
// 45 frames of 0.02 s for a clip of 1 s.
engine::AnimationClip clip(const std::string& name, float length, engine::WrapMode wrap) {
    engine::AnimationClip c;
    c.name = name;
    c.length = length;
    c.wrap = wrap;
    return c;
}

// Fixture for a rifle driven as the player drives it, through the input relay. Recorders on the
// popup, the clip panel and the bodies write the messages they receive to one journal, and heard()
// returns that journal and empties it. A test calls rig() once, puts bodies in front with thing(),
// fires, and then compares the messages, the rifle's public fields and the nodes left in the
// world.
class GunTest : public RifleTest {
  protected:
    void SetUp() override {
        RifleTest::SetUp();
        environment();
        gui = level_controller();
        popup = world.create_node("Score popup");
        popup->add_script<RifleRecorder>();
        gui->score_text_obj = popup;
        camera = main_camera(60);
        // Selects the first rifle of the holder. The choice has to be stored before rig() runs its
        // frames, which is why a test that wants the second rifle overwrites it first.
        store.set_int("weapon_sel_1", 0);
        // Forgets what the set-up itself recorded, so that a test can expect exactly one sound
        // after one shot.
        engine::clear_records();
        // Out of the line of fire, so the level never runs out of targets.
        world.create_node("Spare target")->set_tag(game::tags::shooting_target);
    }

    // The player rig: input relay, rifle holder with the view camera, and `count` rifles
    // with their clips (bolt and reload 1 s each), reporting to a magazine recorder.
    Gun* rig(int magazine = 1, int count = 1) {
        // Set before the rifles exist, because they take their magazine size from it while
        // starting: after rig(3) the first shot leaves AmmoIn at 2.
        game::game_data::Instance()->ist_clip_size = magazine;
        auto* player = world.create_node("Player");
        player->set_tag(game::tags::Player);
        relay = player->add_script<game::input_relay>();
        auto* holder_node = world.create_node("Guns", player);
        holder = holder_node->add_script<game::GunHanddle>();
        holder->FPScamera = camera;
        zoom_panel = world.create_node("Zoom panel");
        non_zoom_panel = world.create_node("HUD panel");
        clip_panel = world.create_node("Clip panel");
        clip_panel->add_script<RifleRecorder>();
        auto* spawn = world.create_node("Shell spawn");
        // Well away from the z axis, where thing() puts its bodies, so an ejected shell does not
        // start in the line of fire.
        spawn->transform().set_position({50, -50, 0});
        Gun* first = nullptr;
        for (int i = 0; i < count; ++i) {
            auto* n = world.create_node("Rifle " + std::to_string(i), holder_node);
            n->set_tag(game::tags::gun);
            auto* audio = n->add_script<engine::AudioSource>();
            // The records were cleared in SetUp(), before this source existed, so a source that
            // played by itself would add to the sounds a test counts.
            audio->playOnAwake = false;
            auto* anim = n->add_script<engine::Animation>();
            anim->add_clip(clip("Idle", 1, engine::WrapMode::Loop));
            anim->add_clip(clip("Shoot", 0.3f, engine::WrapMode::Once));
            anim->add_clip(clip("Bolt", 1, engine::WrapMode::Once));
            anim->add_clip(clip("Reload", 1, engine::WrapMode::Once));
            auto* gun = n->add_script<Gun>();
            gun->SoundGunFire.name = "sfx/rifle_shot";
            gun->Bullets.name = "rifle_bullet";
            gun->Shell.name = "rifle_shell";
            gun->ShellSpawn = spawn;
            gun->golden_bullet_obj.name = "rifle_golden_probe";
            gun->MuzzleEffect.name = "rifle_muzzle_probe";
            gun->TracerEffect.name = "rifle_tracer_probe";
            gun->ImpactEffect.name = "rifle_dust_probe";
            gun->zoom_panel = zoom_panel;
            gun->non_zoom_panel = non_zoom_panel;
            gun->clip_size_panel = clip_panel;
            // The list must not be empty for the scope to change the view; the scope test clears
            // it to show the other case.
            gun->ZoomFOVLists = {1};
            // Only the first rifle is returned, even when the holder has selected another one; the
            // rest are reached through holder->Guns.
            if (!first) first = gun;
        }
        steps(30);  // set up, and past the first FireRate
        // Called for its side effect: it drops the messages sent while the rig was starting, so
        // the next heard() begins with the test's own actions.
        heard();
        return first;
    }
    // A body straight ahead at 20 units, its front face at 19.
    engine::SceneNode* thing(const std::string& tag, int points = 0) {
        auto* n = world.create_node("Thing " + tag);
        n->set_tag(tag);
        n->transform().set_position({0, 0, 20});
        n->add_script<engine::BoxCollider>()->size = {2, 2, 2};
        // Without points the body has a tag and a collider but no score, which is what the
        // blocker, soldier and untagged cases need.
        if (points) n->add_script<game::target_controller>()->score_made = points;
        // Has to be added after target_controller. A message reaches the scripts of a node in
        // order, and the expected journal of a 9 point hit relies on the target being gone before
        // this recorder could log it.
        n->add_script<RifleRecorder>();
        steps(1);
        return n;
    }
    // Frames until the predicate holds, at most `limit`; -1 if it never does.
    template <class P>
    int steps_until(P pred, int limit = 500) {
        // Steps first and tests afterwards, so a condition that already holds gives 1 and not 0,
        // and at least one frame passes on every call with a positive limit.
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (pred()) return i;
        }
        // Lies outside every range the tests expect, so a state that is never reached fails the
        // comparison instead of hanging the test.
        return -1;
    }
    // Brings the rifle to a point where the next press fires. State 0 alone is not enough, since
    // the rifle also passes through it between the cooldown and the bolt with an empty magazine,
    // hence the check on AmmoIn. The journal is emptied at the end, so messages wanted from the
    // previous shot must be read before this call.
    void ready(Gun* gun) {
        steps_until([&] { return gun->gunState == 0 && gun->AmmoIn > 0; });
        steps(11);  // past FireRate
        heard();
    }

    game::InGameGUI* gui = nullptr;
    engine::Camera* camera = nullptr;
    engine::SceneNode* popup = nullptr;
    // This pointer and those below stay null until rig() has run. The nodes and scripts belong to
    // the world, and the fixture does not delete them.
    game::input_relay* relay = nullptr;
    game::GunHanddle* holder = nullptr;
    engine::SceneNode* zoom_panel = nullptr;
    engine::SceneNode* non_zoom_panel = nullptr;
    engine::SceneNode* clip_panel = nullptr;
};

// Follows one round through the whole cycle: state 1 is the cooldown, then one frame in state 0,
// then state 2 while the bolt clip plays, and 0 again once a new round is in.
TEST_F(GunTest, OneCartridgeCyclesCooldownThenBolt) {
    Gun* gun = rig();
    const int bullets = gui->bullet_remaining;
    relay->shoot_pressed();
    EXPECT_EQ(gun->gunState, 1);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(gui->bullet_remaining, bullets - 1);
    relay->shoot_pressed();  // cooling down: not counted, not heard
    EXPECT_EQ(gui->bullet_remaining, bullets - 1);
    EXPECT_EQ(engine::recorded("sounds").size(), 1u);

    // 0.8 s of cooldown, then the bolt clip to 0.9 of its second.
    EXPECT_NEAR(steps_until([&] { return gun->gunState != 1; }), 40, 1);
    EXPECT_EQ(steps_until([&] { return gun->gunState == 2; }), 1);
    // The round leaves the clip as the bolt starts, 30 to 29, while AmmoIn rises only when the
    // bolt is done.
    EXPECT_EQ(gun->Clip, 29);
    // The shell comes out part of the way through, about 18 frames or 0.36 s into the bolt. The 28
    // frames that follow make 46 in all, 0.92 s, the first frames past 0.9 of the clip.
    EXPECT_NEAR(steps_until([&] { return gun->boltout; }), 18, 1);
    EXPECT_NE(world.find_name("Shell"), nullptr);
    EXPECT_NEAR(steps_until([&] { return gun->gunState == 0; }), 28, 2);
    EXPECT_EQ(gun->AmmoIn, 1);
    // The whole journal in order: the miss shown on the popup, the magazine shown empty at the
    // shot, and shown loaded after the bolt.
    EXPECT_EQ(heard(), (std::vector<std::string>{"set_text 0", "set_bullet_active 0",
                                                 "set_bullet_active 1"}));
    steps(5);
    relay->shoot_pressed();
    EXPECT_EQ(gui->bullet_remaining, bullets - 2);
}

TEST_F(GunTest, LargerMagazineFiresOneCooldownApartThenWorksTheBolt) {
    Gun* gun = rig(3);
    for (int shot = 0; shot < 3; ++shot) {
        relay->shoot_pressed();
        EXPECT_EQ(gun->AmmoIn, 2 - shot);
        EXPECT_NEAR(steps_until([&] { return gun->gunState != 1; }), 40, 1);
        // While rounds remain the rifle goes from cooldown back to ready without touching the
        // bolt.
        if (shot < 2) {
            EXPECT_EQ(gun->gunState, 0);
        }
        // After the last round state 0 lasts one frame before the bolt starts, so the check for
        // state 2 below needs this step.
        steps(1);
    }
    EXPECT_EQ(gun->gunState, 2);
}

TEST_F(GunTest, EmptyClipReloadsAndAnEmptyReserveStopsTheRifle) {
    Gun* gun = rig();
    // With nothing in the clip the bolt has no round to take after the shot, so the rifle must
    // reload from the reserve of 1.
    gun->Clip = 0;
    gun->InfinityAmmo = false;
    gun->AmmoPack = 1;
    gun->ClipSize = 30;
    relay->shoot_pressed();
    // Raised after the shot and directly on the shared static flag, so that only the start of the
    // reload can be what lowers it.
    Gun::Zooming = true;
    steps_until([&] { return gun->gunState == 4; });
    EXPECT_FALSE(Gun::Zooming);
    // 0.9 of the 1 s reload clip is 45 frames; the margin covers the frame on which the state
    // changes.
    EXPECT_NEAR(steps_until([&] { return gun->gunState != 4; }), 46, 2);
    EXPECT_EQ(gun->Clip, 1);  // the smaller of reserve and clip size
    EXPECT_EQ(gun->AmmoPack, 0);
    ready(gun);  // bolt with the one refill
    EXPECT_EQ(gun->Clip, 0);
    relay->shoot_pressed();
    // Four seconds, longer than cooldown, bolt and reload together, so a rifle that could still
    // recover would have done so.
    steps(200);
    EXPECT_EQ(gun->gunState, 3);  // no reserve left: it cannot fire again
    const int bullets = gui->bullet_remaining;
    relay->shoot_pressed();
    EXPECT_EQ(gui->bullet_remaining, bullets);
}

// A semi-automatic shot skips both cooldown and bolt: AmmoIn goes from 2 to 1 and is filled to 2
// from the clip within the same call, which also throws the shell.
TEST_F(GunTest, SemiAutoRefillsAtOnce) {
    Gun* gun = rig(2);
    gun->SemiAuto = true;
    gun->Clip = 1;
    relay->shoot_pressed();
    EXPECT_EQ(gun->gunState, 0);
    EXPECT_EQ(gun->AmmoIn, 2);
    EXPECT_EQ(gun->Clip, 0);
    EXPECT_NE(world.find_name("Shell"), nullptr);
    steps(11);
    relay->shoot_pressed();
    // The clip is at 0 by now, so this shot cannot be refilled and the rifle goes straight to
    // state 3.
    EXPECT_EQ(gun->gunState, 3);
}

// Each case fires one shot at a single body and compares the exact order of messages. The order
// differs between kinds: a blocker shows the miss before the voice speaks, other wasted shots
// after it.
TEST_F(GunTest, ShotsAreClassifiedInOrder) {
    Gun* gun = rig();
    voice();
    struct Case {
        const char* tag;
        int points;
        std::vector<std::string> heard;
        // A running total over the cases so far, not a count for this case, so moving or adding a
        // case changes the numbers after it.
        int missed;
        bool bullet;  // a physical bullet flies
    };
    // Each case's body stands in front of the rifle alone; wasted shots show "set_text 0".
    // The 9 reaches the target as "bullet_hit_score", which scores it ("set_text 9") and
    // removes it before later scripts on its node hear the message.
    const Case cases[] = {
        {nullptr, 0, {"set_text 0", "set_bullet_active 0"}, 1, true},
        {"blocker", 0, {"set_text 0", "play_dont_waste_bullet", "set_bullet_active 0"}, 2, true},
        {"shooting_target", 9, {"set_text 9", "set_bullet_active 0"}, 2, false},
        {"shooting_target",
         10,
         {"set_final_target 0.00 0.00 19.00", "set_final_gb Thing shooting_target",
          "set_final_score 10", "set_bullet_active 0"},
         2,
         false},
        // A live soldier is hit by the physical bullet that flies on; no miss is shown.
        {"enemy_soldier", 0, {"set_bullet_active 0"}, 2, true},
        // Anything else, a fallen soldier among them, is a wasted shot.
        {"dead_soldier",
         0,
         {"play_dont_waste_bullet", "set_text 0", "set_bullet_active 0"},
         3,
         true},
        {"Untagged", 0, {"play_dont_waste_bullet", "set_text 0", "set_bullet_active 0"}, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.tag ? c.tag : "sky") << " " << c.points);
        engine::SceneNode* body = c.tag ? thing(c.tag, c.points) : nullptr;
        heard();
        // Bullets from earlier cases may still be in flight, so only the increase counts: the bool
        // adds 1 when a new bullet is expected and 0 when not.
        const size_t flying = world.find_all_with_tag(game::tags::Bullet).size();
        relay->shoot_pressed();
        EXPECT_EQ(heard(), c.heard);
        EXPECT_EQ(gun->bullet_missed, c.missed);
        EXPECT_EQ(world.find_all_with_tag(game::tags::Bullet).size(), flying + c.bullet);
        // A 9 point target has already removed itself when hit. The check comes before ready(),
        // which runs frames.
        if (body && !body->destroyed()) world.destroy(body);
        ready(gun);
    }
    EXPECT_EQ(gui->current_score, 9);  // the 10 waits for the golden bullet
}

TEST_F(GunTest, ShotEffectsShowWhereTheShotWent) {
    Gun* gun = rig();
    auto* muzzle = world.create_node("Muzzle");
    gun->golden_bullet_pos = muzzle;
    // Collects live effects by name among the root nodes and the direct children of the muzzle,
    // since an effect may hang on either. Nodes already marked destroyed are skipped, so the ones
    // cleared at the end of a case do not count in the next.
    auto effects = [&](const std::string& name) {
        std::vector<engine::SceneNode*> out;
        for (engine::SceneNode* n : world.roots())
            if (n->name() == name && !n->destroyed()) out.push_back(n);
        for (engine::SceneNode* n : muzzle->children())
            if (n->name() == name && !n->destroyed()) out.push_back(n);
        return out;
    };
    struct Case {
        const char* tag;
        int points;
        bool dust;
        float tracer_reach;  // 0: no tracer
    };
    // Bodies' front faces are 19 units ahead; a tracer starts 4 units out and stops there.
    const Case cases[] = {
        {nullptr, 0, false, 400.3f},  // 400 beyond the near plane, where the ray starts
        {"blocker", 0, true, 19},
        {"Untagged", 0, true, 19},
        {"shooting_target", 9, false, 19},
        {"shooting_target", 10, false, 0},  // the golden bullet flies instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.tag ? c.tag : "sky") << " " << c.points);
        engine::SceneNode* body = c.tag ? thing(c.tag, c.points) : nullptr;
        relay->shoot_pressed();
        EXPECT_EQ(effects("fx_muzzle").size(), 1u);
        const auto dust = effects("fx_dust");
        // Fatal on a mismatch because dust[0] is read next; the tracer check below is fatal for
        // the same reason.
        ASSERT_EQ(dust.size(), c.dust ? 1u : 0u);
        if (c.dust) {
            // Just off the face, throwing along its normal (towards the rifle).
            EXPECT_NEAR(dust[0]->transform().position().z, 18.95f, 1e-3);
            EXPECT_NEAR(dust[0]->transform().up().z, -1, 1e-4);
        }
        const auto tracer = effects("fx_tracer");
        ASSERT_EQ(tracer.size(), c.tracer_reach > 0 ? 1u : 0u);
        if (c.tracer_reach > 0) {
            auto* e = tracer[0]->get_script<engine::ParticleEmitter>();
            EXPECT_NEAR(tracer[0]->transform().position().z, 4, 1e-3);
            EXPECT_NEAR(tracer[0]->transform().forward().z, 1, 1e-4);
            // Lifetime times speed is the distance a tracer particle covers. It starts 4 units
            // out, so a body at 19 leaves 15 to travel, and an open sky 400.3 - 4 = 396.3.
            EXPECT_NEAR(e->lifetime * e->speed, c.tracer_reach - 4, 1e-2);
        }
        // Removes the effects at once, so the next case can expect exactly one of each however
        // long they would live.
        for (const char* name : {"fx_muzzle", "fx_dust", "fx_tracer"})
            for (engine::SceneNode* n : effects(name)) world.destroy(n);
        if (body && !body->destroyed()) world.destroy(body);
        ready(gun);
    }
}

TEST_F(GunTest, WastedShotVoiceRules) {
    Gun* gun = rig();
    voice();
    // Whether each of `shots` shots at a body with this tag was told off.
    auto told_off = [&](const char* tag, int shots) {
        engine::SceneNode* body = thing(tag);
        std::vector<bool> said;
        for (int i = 0; i < shots; ++i) {
            // Reloads and empties the journal before every shot, so the count below sees the
            // messages of this shot alone.
            ready(gun);
            relay->shoot_pressed();
            const auto h = heard();
            said.push_back(std::count(h.begin(), h.end(), "play_dont_waste_bullet") == 1);
        }
        world.destroy(body);
        return said;
    };
    // The first wasted shot of a level always, whatever the draw; later ones about half.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        engine::random().seed(seed);
        // Puts the rifle back to the start of a level, so the rule for the first wasted shot
        // applies again for each seed.
        gun->bullet_missed = 0;
        const std::vector<bool> said = told_off("Untagged", 13);
        EXPECT_TRUE(said[0]) << "seed " << seed;
        const auto later = std::count(said.begin() + 1, said.end(), true);
        // Of 13 shots 12 are left to the draw. Between 1 and 11 reprimands shows that the draw
        // goes both ways without tying the test to an exact sequence.
        EXPECT_GE(later, 1);
        EXPECT_LE(later, 11);
    }
    // No reset of bullet_missed here: the count is past zero, so the five reprimands come from the
    // blocker rule and not from the rule for the first shot.
    EXPECT_EQ(told_off("blocker", 5), std::vector<bool>(5, true));
}

TEST_F(GunTest, AutoShotScoresFromTheTargetCentreAndLowersTheFlag) {
    rig();
    thing("shooting_target", 10);
    game::guided_golden_shot::is_auto_shot = true;
    relay->shoot_pressed();
    // The centre of the body is at 20. A shot aimed by the player reports the point hit on the
    // front face, 19, as the classification test expects.
    EXPECT_EQ(heard().front(), "set_final_target 0.00 0.00 20.00");
    EXPECT_FALSE(game::guided_golden_shot::is_auto_shot);
}

TEST_F(GunTest, ScopeFieldOfViewHasAFloorOfFive) {
    struct Case {
        int zoom_level;
        float slider, fov;
    };
    // The values fit 40 less slider times power, with powers of 20, 30 and 40 at levels 1, 3 and
    // 5. Level 3 at 0.5 gives 40 - 15 = 25; level 5 at 0.9 gives 4, which is raised to 5.
    for (const Case& c : {Case{5, 1, 5}, Case{5, 0.5f, 20}, Case{1, 1, 20}, Case{1, 0, 40},
                          Case{3, 0.5f, 25}, Case{5, 0.9f, 5}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom_level << " slider " << c.slider);
        EXPECT_FLOAT_EQ(Gun::scope_field_of_view(c.slider, Gun::zoom_power(c.zoom_level)), c.fov);
    }

    // Stored before rig(), so the rifle starts with this zoom level.
    game::game_data::Instance()->zoom = 5;
    Gun* gun = rig();
    auto* slider = world.create_node("Zoom slider")->add_script<engine::Slider>();
    slider->value = 1;
    gun->zoom_slider = slider;
    relay->zoom_pressed();
    EXPECT_TRUE(zoom_panel->active_self());
    EXPECT_FALSE(non_zoom_panel->active_self());
    // The panels switch within the press, but the camera is changed by the frame update, so a step
    // is needed before reading it.
    steps(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 5);
    relay->zoom_pressed();
    EXPECT_FALSE(zoom_panel->active_self());
    EXPECT_TRUE(non_zoom_panel->active_self());
    steps(1);
    // From 5 towards 60 the first frame adds 55 / 10 = 5.5. Each later frame takes a tenth of what
    // is left, so 200 more bring it within the tolerance.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 10.5f);  // a tenth of the way back to 60
    steps(200);
    EXPECT_NEAR(camera->fieldOfView, 60, 1e-3);

    gun->ZoomFOVLists.clear();  // without the list the scope leaves the view alone
    relay->zoom_pressed();
    steps(1);
    EXPECT_NEAR(camera->fieldOfView, 60, 1e-3);
}

TEST_F(GunTest, SwitchingRiflesLowersTheScope) {
    store.set_int("weapon_sel_1", 1);
    Gun* first = rig(1, 2);
    Gun* second = holder->CurrentGun.get();
    ASSERT_EQ(holder->Guns.size(), 2u);
    EXPECT_EQ(second, holder->Guns[1].get());
    EXPECT_FALSE(first->node().active_self());
    EXPECT_TRUE(second->node().active_self());

    relay->zoom_pressed();
    steps(1);
    EXPECT_LT(camera->fieldOfView, 60);
    holder->SwitchGun(0);
    EXPECT_FALSE(Gun::Zooming);
    EXPECT_FALSE(zoom_panel->active_self());
    // Checked without a step in between: a switch restores the view at once, unlike lowering the
    // scope by hand, which eases back over many frames.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    EXPECT_TRUE(first->node().active_self());
    EXPECT_FALSE(second->node().active_self());

    holder->SwitchGun(7);  // outside the list: no rifle at all
    EXPECT_FALSE(first->node().active_self());
    // CurrentGun keeps the last valid rifle although its node is now hidden, so it does not tell
    // whether a rifle is shown.
    EXPECT_EQ(holder->CurrentGun.get(), first);
}

TEST_F(GunTest, SoundPitchFollowsTimeScaleDownToHalf) {
    Gun* gun = rig();
    auto* audio = gun->node().get_script<engine::AudioSource>();
    struct Case {
        float scale, pitch;
    };
    // The pitch is the time scale but not below 0.5, so a scale of 0.2 still gives 0.5.
    for (const Case& c : {Case{1, 1}, Case{0.2f, 0.5f}, Case{0.5f, 0.5f}, Case{0.8f, 0.8f}}) {
        world.time().set_time_scale(c.scale);
        steps(1);
        EXPECT_FLOAT_EQ(audio->pitch, c.pitch) << "time scale " << c.scale;
    }
}

TEST_F(GunTest, ViewControllerFollowsTheRifle) {
    Gun* gun = rig();
    engine::SceneNode* player = world.find_with_tag(game::tags::Player);
    auto* view = player->add_script<engine::FirstPersonController>();
    auto* gun_camera = world.create_node("Gun camera");
    view->gunCamera = gun_camera;
    gun->fps_controller = view;

    relay->shoot_pressed();
    // A shot kicks the view by 10 units, turned into degrees by the controller's own factor.
    EXPECT_NEAR(view->kick_offset().x, 10 * view->kickDegreesPerUnit.x, 1e-4);
    struct Case {
        bool zoomed;
        float multiplier;
    };
    // zoom_pressed() toggles, so the order matters: the first press raises the scope and halves
    // the sensitivity, the second lowers it and restores 1.
    for (const Case& c : {Case{true, 0.5f}, Case{false, 1}}) {
        SCOPED_TRACE(c.zoomed);
        relay->zoom_pressed();
        steps(1);
        EXPECT_FLOAT_EQ(view->sensitivityXMultiplier, c.multiplier);
        EXPECT_FLOAT_EQ(view->sensitivityYMultiplier, c.multiplier);
        EXPECT_EQ(view->noise, c.zoomed);
        EXPECT_EQ(gun_camera->active_self(), !c.zoomed);  // the model hides behind the scope
    }

    // A rig standing still bobs the rifle to its rest position raised by 0.05 x 0.3.
    const glm::vec3 rest = gun->positionTemp;
    // Six seconds for the bob to settle before the position is compared.
    steps(300);
    const glm::vec3 p = gun->transform().local_position();
    EXPECT_NEAR(p.x, rest.x, 1e-4);
    EXPECT_NEAR(p.y, rest.y + 0.015f, 1e-4);
}

TEST_F(GunTest, EnemyAlarmReachesEverySoldierAndTheVoice) {
    Gun* gun = rig();
    voice();
    for (int i = 0; i < 2; ++i) {
        auto* soldier = world.create_node("Soldier " + std::to_string(i));
        soldier->set_tag(game::tags::enemy_soldier);
        soldier->add_script<RifleRecorder>();
    }
    // Has the tag but no script to receive the message. It must neither add a third start_shooting
    // nor cause an error.
    world.create_node("Deaf soldier")->set_tag(game::tags::enemy_soldier);
    gun->alarm_enemies();
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"start_shooting", "start_shooting", "play_you_spotted"}));
    EXPECT_EQ(errors(), 0u);  // soldiers are told quietly
}

}  // namespace
}  // namespace test
