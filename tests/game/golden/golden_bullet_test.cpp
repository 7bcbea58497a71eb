/*
 * Follows a golden bullet from launch to the end of its cinematic: slow motion, a straight flight,
 * the hit, the camera's trip home and the sounds. launch() creates the bullet and hands it its
 * target, and the frames after that do the rest, while recorders on the tagged nodes log the
 * messages they get. The bullet, its camera and its sound source end at different times, so tests
 * hold them by NodeRef, which reads as empty once the node is gone. Time scale and the cinematic
 * flag are shared state that the bullet changes at launch and must put back.
 */
#include <gmock/gmock.h>

#include <glm/geometric.hpp>

#include "engine/anim/animation.h"
#include "engine/core/journal.h"
#include "game/core/names.h"
#include "game/golden/bullet_manager.h"
#include "game/golden/golden_effect_controller.h"
#include "tests/game/golden/golden_fixture.h"

namespace test {

using game::golden_effect_controller;
using ::testing::ElementsAre;

class GoldenBulletTest : public GoldenTest {
  protected:
    void SetUp() override {
        GoldenTest::SetUp();
        gui = tagged("Level", game::tags::ingamegui);
        voice = tagged("Voice", game::tags::interactive_sound);
        player = tagged("Player", game::tags::Player);
        target = tagged("Board", game::tags::shooting_target, hit_point);
        // The scope is built by hand and not with tagged(), so it carries no recorder; tests look
        // only at whether it is active.
        zoom = world.create_node("Scope");
        zoom->set_tag(game::tags::zoom_panel);
        // The bullet's sounds depend on this settings object, which the sound test also reaches
        // through Instance().
        world.create_node("Settings")->add_script<game::bullet_manager>();
    }
    // Steps frames until the target has scored (at most `limit`); the number of frames run.
    int until_hit(int limit = 600) {
        // The text includes the score, so it matches launches made with a score of 12. An entry
        // left from an earlier launch would end the wait after one frame.
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (GoldenRecorder::find("bullet_hit_score 12")) return i;
        }
        // A negative result makes the callers' check for a count above 0 fail when no hit came
        // within the limit.
        return -1;
    }

    const glm::vec3 muzzle{0, 0, 1};
    // 40 units straight ahead of the muzzle along z, so x and y must stay 0 for the whole flight.
    const glm::vec3 hit_point{0, 0, 41};
    engine::SceneNode *gui, *voice, *player, *target, *zoom;
};

TEST_F(GoldenBulletTest, FliesForItsShareOfTheFlyByThenScoresAndRestoresTime) {
    engine::NodeRef bullet = launch(muzzle, hit_point, target, 12);
    ASSERT_TRUE(bullet);
    auto* fx = bullet->get_script<golden_effect_controller>();
    // Created: slow motion, flag raised, scope hidden.
    EXPECT_FLOAT_EQ(world.time().time_scale(), 0.5f);
    EXPECT_TRUE(golden_effect_controller::is_golden_bullet);
    EXPECT_FALSE(zoom->active_self());

    frames(1);
    // The flight time is the length of the camera clip divided by 14.5, here 0.2 s of game time.
    EXPECT_FLOAT_EQ(fx->time_of_lerper, 2.9f / 14.5f);
    auto* anim = fx->cam_object->get_script<engine::Animation>();
    EXPECT_FLOAT_EQ(anim->speed("cam_anim1"), 2);
    EXPECT_TRUE(anim->is_playing("cam_anim1"));

    // The bullet runs straight along the shot, never past the hit point.
    const double departed = world.time().time();
    const double real_departed = world.time().real_time();
    float last_z = muzzle.z;
    bool straight = true;
    for (int i = 0; i < 600 && !GoldenRecorder::find("bullet_hit_score 12"); ++i) {
        frames(1);
        // The bullet is destroyed on arrival, so its position cannot be read after the last frame
        // of the loop.
        if (!bullet) break;
        const glm::vec3 p = bullet->transform().position();
        straight = straight && p.x == 0 && p.y == 0 && p.z > last_z && p.z <= hit_point.z;
        last_z = p.z;
    }
    EXPECT_TRUE(straight);
    // The pointer leads into the recorder's vector, where a new entry could move the storage. No
    // frame runs while it is in use.
    const GoldenRecorder::Entry* hit = GoldenRecorder::find("bullet_hit_score 12");
    ASSERT_TRUE(hit);
    // 0.2 s of game time, which at 0.5 slowing further is well over 0.4 s of real time.
    EXPECT_NEAR(hit->time - departed, 0.2, 0.5 / 60);
    EXPECT_GT(world.time().real_time() - real_departed, 0.4);
    EXPECT_THAT(GoldenRecorder::names(), ElementsAre("play_golden_shot", "bullet_hit_score 12",
                                                     "check_again_remaining_targets"));
    // Equal times show that the remaining targets are checked in the same frame as the hit.
    EXPECT_EQ(GoldenRecorder::find("check_again_remaining_targets")->time, hit->time);
    EXPECT_FLOAT_EQ(world.time().time_scale(), 1);
    EXPECT_TRUE(zoom->active_self());
    EXPECT_FALSE(bullet);
    EXPECT_EQ(errors(), 0u);
}

TEST_F(GoldenBulletTest, TimeRampsDownToATenthAndHoldsUntilArrival) {
    engine::NodeRef bullet = launch(muzzle, hit_point, target, 12);
    // A long fly-by (2 s of flight) lets the ramp run all the way down.
    engine::AnimationClip longer;
    // Reusing the name swaps the clip the bullet will play, and this happens before the first
    // frame so that the flight is timed from the new length. The usual 0.2 s of flight would bring
    // the scale down only to about 0.4; reaching 0.1 from 0.5 takes 0.8 s of game time.
    longer.name = "cam_anim1";
    longer.length = 29;
    bullet->get_script<golden_effect_controller>()
        ->cam_object->get_script<engine::Animation>()
        ->add_clip(longer);

    std::vector<float> scales;
    while (!GoldenRecorder::find("bullet_hit_score 12") && scales.size() < 5000) {
        // Sampling before the frame leaves the last sample at the value held in flight, not at the
        // 1 restored on arrival.
        scales.push_back(world.time().time_scale());
        frames(1);
    }
    ASSERT_FALSE(scales.empty());
    EXPECT_FLOAT_EQ(scales.front(), 0.5f);
    EXPECT_FLOAT_EQ(scales.back(), 0.1f);
    // Never rising, never below a tenth; half a unit per second of game time on the way.
    bool falling = true;
    for (size_t i = 1; i < scales.size(); ++i)
        falling = falling && scales[i] <= scales[i - 1] && scales[i] >= 0.1f;
    EXPECT_TRUE(falling);
    // A frame lasts 1/60 s of real time, or scale / 60 of game time, so the drop per frame shrinks
    // with the scale itself: about 0.0042 at a scale of 0.5.
    EXPECT_NEAR(scales[3], scales[2] - 0.5f * scales[2] / 60, 1e-6f);
    EXPECT_FLOAT_EQ(world.time().time_scale(), 1);
}

TEST_F(GoldenBulletTest, PauseHoldsTheFlightWhereItIs) {
    engine::NodeRef bullet = launch(muzzle, hit_point, target, 12);
    auto* fx = bullet->get_script<golden_effect_controller>();
    frames(5);
    world.time().set_time_scale(0);
    frames(1);  // the scale applies from the next frame
    const glm::vec3 held = bullet->transform().position();
    const float progress = fx->speed_lerper;
    // Progress strictly between 0 and 1 proves the pause caught the bullet in mid-flight, without
    // which the checks below would show nothing.
    ASSERT_GT(progress, 0);
    ASSERT_LT(progress, 1);
    frames(300);
    EXPECT_EQ(bullet->transform().position(), held);
    EXPECT_EQ(fx->speed_lerper, progress);
    // The bullet's own slow-motion ramp must not overwrite the pause, or the game would start
    // moving again by itself.
    EXPECT_FLOAT_EQ(world.time().time_scale(), 0);
    EXPECT_EQ(GoldenRecorder::find("bullet_hit_score 12"), nullptr);

    world.time().set_time_scale(0.5f);
    EXPECT_GT(until_hit(), 0);
    EXPECT_FLOAT_EQ(world.time().time_scale(), 1);
}

TEST_F(GoldenBulletTest, CameraFliesBackToThePlayerAndEndsTheCinematic) {
    engine::NodeRef bullet = launch(muzzle, hit_point, target, 12);
    // The camera outlives the bullet, so its reference is taken now, while the bullet can still be
    // asked for it.
    engine::NodeRef cam = bullet->get_script<golden_effect_controller>()->cam_object;
    ASSERT_GT(until_hit(), 0);
    ASSERT_TRUE(cam);
    // The camera must have left the bullet by the time of the hit, since destroying a parent would
    // take it along.
    EXPECT_EQ(cam->parent(), nullptr);
    EXPECT_FALSE(cam->get_script<engine::Animation>()->is_playing());

    // 60 units per second at full speed: one unit a frame, until within 5 units.
    const glm::vec3 home = player->transform().position();
    float last = glm::distance(cam->transform().position(), home);
    int moving = 0;
    while (cam && moving < 600) {
        EXPECT_TRUE(golden_effect_controller::is_golden_bullet);
        frames(1);
        if (!cam) break;
        const float now = glm::distance(cam->transform().position(), home);
        EXPECT_NEAR(last - now, 1.0f, 1e-3f);
        last = now;
        ++moving;
    }
    EXPECT_FALSE(cam);
    EXPECT_FALSE(golden_effect_controller::is_golden_bullet);
    // The last distance is measured one frame before the camera goes. It vanishes within 5 units
    // and moves one unit a frame, hence 6.
    EXPECT_LE(last, 6.0f);
    EXPECT_GT(moving, 20);
}

TEST_F(GoldenBulletTest, SoundsPlayOnlyWhenTheSettingsAllowAndTheSourceGoesAfterTheHit) {
    struct Case {
        bool sound_on;
        std::vector<std::string> clips;
    };
    const Case cases[] = {
        {true, {"sfx/rifle_shot", "sfx/golden_whoosh", "sfx/golden_hit"}},
        {false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound_on);
        engine::clear_records();
        GoldenRecorder::log().clear();
        // Set before the launch, because sounds may start as soon as the bullet exists.
        game::bullet_manager::Instance()->is_sound_on = c.sound_on;
        engine::SceneNode* board = tagged("Board", game::tags::shooting_target, hit_point);
        engine::NodeRef bullet = launch(muzzle, hit_point, board, 12);
        // The source has to be looked up before the first frame; after that it is no longer a
        // child of the bullet and a search from there would miss it.
        engine::NodeRef source = bullet->find_child("Sound");
        frames(1);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->parent(), nullptr);  // set loose so it outlives the bullet
        ASSERT_GT(until_hit(), 0);
        std::vector<std::string> played;
        for (const auto& r : engine::recorded("sounds")) played.push_back(r["clip"]);
        EXPECT_EQ(played, c.clips);
        // 29 frames are about 0.48 s and two more make 0.52 s, which encloses the half second. The
        // source lives as long with the sound switched off.
        frames(29);  // 0.5 s at full speed
        EXPECT_TRUE(source);
        frames(2);
        EXPECT_FALSE(source);
    }
    EXPECT_EQ(errors(), 0u);
}

TEST_F(GoldenBulletTest, ATargetGoneBeforeArrivalLosesTheHitButEndsTheCinematic) {
    engine::NodeRef bullet = launch(muzzle, hit_point, target, 12);
    frames(3);
    world.destroy(target);
    // until_hit() is no use here because no hit is ever logged, so the wait is for the bullet
    // itself to go.
    for (int i = 0; i < 600 && bullet; ++i) frames(1);
    EXPECT_FALSE(bullet);
    EXPECT_THAT(GoldenRecorder::names(),
                ElementsAre("play_golden_shot", "check_again_remaining_targets"));
    EXPECT_FLOAT_EQ(world.time().time_scale(), 1);
    // The cinematic outlasts the bullet while the camera flies home, so the flag needs a second
    // wait.
    for (int i = 0; i < 600 && golden_effect_controller::is_golden_bullet; ++i) frames(1);
    EXPECT_FALSE(golden_effect_controller::is_golden_bullet);
}

}  // namespace test
