/*
 * Drives the Animation component through exact frame counts and checks clip time, weight, messages
 * and the pose of scene nodes. Clips are either built in code by the fixture's helpers or parsed
 * from scene text, which also covers the file format and its error messages. A frame is 1/60 s, so
 * the frame counts are clip times in disguise: 30 frames are half a second at speed and time scale
 * 1. The last test puts an Animator on the same node and checks which clip its state table picks
 * as parameters change.
 */
#include "engine/anim/animation.h"

#include <gmock/gmock.h>

#include "engine/anim/animator.h"
#include "engine/core/scene_file.h"
#include "tests/engine/core/world_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace test {
namespace {

// Adds clip builders and scene loading to WorldTest, whose world the created nodes live in.
class AnimationTest : public WorldTest {
  protected:
    // Loads scene text and returns its first root.
    engine::SceneNode* load(const std::string& text) {
        engine::LoadError err;
        auto parsed = engine::parse_scene_text(text, "anim_test", err);
        EXPECT_TRUE(parsed) << err.message;
        // EXPECT_TRUE only records the failure, so this return is what keeps an empty result from
        // being dereferenced below. Callers assert on the returned pointer for the same reason.
        if (!parsed) return nullptr;
        auto roots = engine::instantiate_scene(world, *parsed, nullptr, err);
        EXPECT_TRUE(roots) << err.message;
        return roots ? roots->front() : nullptr;
    }
    // Wraps the clips JSON in a one-node scene and parses it without instantiating, so a reason
    // found here was raised by the parser. Text that parses gives an empty string, which matches
    // no expected reason.
    std::string load_error(const std::string& clips) {
        engine::LoadError err;
        auto parsed = engine::parse_scene_text(
            R"({"format": 1, "nodes": [{"name": "a", "components": [{"type": "Animation", "fields": {"clips": )" +
                clips + "}}]}]}",
            "bad", err);
        return parsed ? "" : err.message;
    }
    // Takes the vector by value so that each clip can be moved out of it. Nothing is playing until
    // the test calls play.
    engine::Animation* with_clips(std::vector<engine::AnimationClip> clips) {
        auto* a = world.create_node("anim")->add_script<engine::Animation>();
        for (auto& c : clips) a->add_clip(std::move(c));
        return a;
    }
    static engine::AnimationClip clip(const std::string& name, float length,
                                      engine::WrapMode wrap) {
        engine::AnimationClip c;
        c.name = name;
        c.length = length;
        c.wrap = wrap;
        return c;
    }
};

TEST_F(AnimationTest, CrossFadeHandsOverAndStopsTheOldClipWhenItEnds) {
    using engine::WrapMode;
    // Both clips last 2 s, so 60 frames bring "idle" to 0.5. Being a loop it would never end by
    // itself, which leaves the fade as the only thing that can stop it.
    auto* a = with_clips({clip("idle", 2, WrapMode::Loop), clip("bolt", 2, WrapMode::Once)});
    EXPECT_TRUE(a->play("idle"));
    frames(60);
    EXPECT_NEAR(a->normalized_time("idle"), 0.5, 1e-3);
    a->cross_fade("bolt", 0.5f);
    // The 0.5 s fade takes 30 frames: at 15 both weights are one half, at 29 the old clip still
    // plays, and at 30 it stops.
    frames(15);
    EXPECT_TRUE(a->is_playing("idle"));
    EXPECT_NEAR(a->weight("idle"), 0.5, 1e-3);
    EXPECT_NEAR(a->weight("bolt"), 0.5, 1e-3);
    frames(14);
    EXPECT_TRUE(a->is_playing("idle"));
    frames(1);
    EXPECT_FALSE(a->is_playing("idle"));
    EXPECT_EQ(a->normalized_time("idle"), 0);  // stopping rewinds
    EXPECT_TRUE(a->is_playing("bolt"));
    // The new clip has run since the fade began, not since it finished: 0.5 s of 2 s is 0.25.
    EXPECT_NEAR(a->normalized_time("bolt"), 0.25, 1e-3);
    // Speed is per clip: at 2 the rest of the 2 s clip takes 0.75 s.
    a->set_speed("bolt", 2);
    // 1.5 s of clip are left, so 45 frames at double speed; stopping one frame short pins the end
    // to the exact frame.
    frames(44);
    EXPECT_TRUE(a->is_playing("bolt"));
    frames(1);
    EXPECT_FALSE(a->is_playing());
    EXPECT_EQ(a->normalized_time("bolt"), 1);  // a finished Once clip reads its end
}

TEST_F(AnimationTest, WrapModesPlaceTheNormalizedTime) {
    using engine::WrapMode;
    struct Case {
        WrapMode wrap;
        bool playing;
        float normalized;
    };
    // A 1 s clip after 1.25 s.
    const Case cases[] = {{WrapMode::Once, false, 1},
                          {WrapMode::Loop, true, 0.25f},
                          {WrapMode::PingPong, true, 0.75f},
                          {WrapMode::ClampForever, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::wrap_mode_name(c.wrap));
        auto* a = with_clips({clip("c", 1, c.wrap)});
        a->play("c");
        frames(75);
        EXPECT_EQ(a->is_playing("c"), c.playing);
        EXPECT_NEAR(a->normalized_time("c"), c.normalized, 1e-3);
        // Each case gets a node of its own and removes it, so clips that never end don't run on
        // into the next case.
        world.destroy(&a->node());
    }
}

TEST_F(AnimationTest, StandsStillAtTimeScaleZero) {
    auto* a = with_clips({clip("c", 2, engine::WrapMode::Loop)});
    a->play("c");
    frames(30);
    world.time().set_time_scale(0);
    frames(1);  // the scale applies from the next frame
    const float t = a->time("c");
    frames(300);
    // Exact equality is meant: 300 frames at scale zero must add nothing, not even a rounding
    // error.
    EXPECT_EQ(a->time("c"), t);
    world.time().set_time_scale(0.5f);
    frames(2);
    // Two frames at half scale add up to one full frame, 1/60 s.
    EXPECT_NEAR(a->time("c"), t + 1.0f / 60, 1e-5);
}

TEST_F(AnimationTest, KeyframesFromASceneFileMoveAChild) {
    // The first two keys move the hand through a path relative to the animated node. The third has
    // no path and so applies to that node itself.
    auto* root = load(R"({"format": 1, "nodes": [
        {"id": "rifle", "name": "Rifle", "components": [{"type": "Animation", "fields": {
            "clip": "raise",
            "clips": [{"name": "raise", "length": 1, "keys": [
                {"time": 0, "path": "Arm/Hand", "position": [0, 0, 0], "euler": [0, 0, 0]},
                {"time": 1, "path": "Arm/Hand", "position": [0, 2, 0], "euler": [0, 90, 0]},
                {"time": 0.5, "scale": [2, 2, 2]}]}]}}]},
        {"id": "arm", "name": "Arm", "parent": "rifle"},
        {"id": "hand", "name": "Hand", "parent": "arm", "position": [5, 5, 5]}]})");
    ASSERT_TRUE(root);
    auto* hand = root->find_descendant("Arm/Hand");
    auto* a = root->get_script<engine::Animation>();
    EXPECT_TRUE(a->is_playing("raise"));  // played automatically
    frames(30);
    // Halfway between the keys gives y = 1 and 45 degrees. The hand starts at y = 5, so this also
    // shows that keys replace the local position instead of adding to it.
    EXPECT_NEAR(hand->transform().local_position().y, 1, 1e-3);
    EXPECT_NEAR(hand->transform().local_euler().y, 45, 1e-2);
    EXPECT_NEAR(root->transform().local_scale().x, 2, 1e-5);  // a lone key holds
    // That makes 90 frames, 1.5 s, well past the end of the 1 s clip.
    frames(60);
    EXPECT_NEAR(hand->transform().local_position().y, 2, 1e-5);  // the end pose stays
    // The field reads back in the form it was written.
    const auto* field = a->type().field("clips");
    const engine::json j = field->get(*a);
    // The scene text gives no wrap, so this is the default written out.
    EXPECT_EQ(j[0]["wrap"], "Once");
    EXPECT_EQ(j[0]["keys"][0]["path"], "Arm/Hand");
    // The pathless key is still third although its time lies between the other two: keys read back
    // in written order, not sorted by time.
    EXPECT_FALSE(j[0]["keys"][2].contains("path"));
}

TEST_F(AnimationTest, EventsSendQuietMessagesWhenPassed) {
    auto* root = load(R"({"format": 1, "nodes": [
        {"name": "n", "components": [{"type": "QuietProbe"}, {"type": "Animation", "fields": {
            "clips": [{"name": "cycle", "length": 1, "wrap": "Loop", "events": [
                {"time": 0.5, "method": "take_int", "arg": 3},
                {"time": 0, "method": "ping"},
                {"time": 0.25, "method": "nobody_answers"}]}]}}]}]})");
    ASSERT_TRUE(root);
    // Discards what was recorded during loading, so the comparison below sees only messages sent
    // by playback.
    take();
    root->get_script<engine::Animation>()->play("cycle");
    // 80 frames are 1.33 s. The events are listed out of time order but fire by time: ping at 0,
    // take_int at 0.5 s, ping again at 1 s. The next take_int would be due at 1.5 s.
    frames(80);  // a pass and a third: the start of the second pass fires again
    EXPECT_THAT(take(), ElementsAre("quiet:ping", "quiet:int 3", "quiet:ping"));
    EXPECT_EQ(errors(), 0u);  // no receiver for "nobody_answers" is fine
}

TEST_F(AnimationTest, BadClipsAreRejectedWithTheReason) {
    struct Case {
        const char* clips;
        const char* reason;
    };
    const Case cases[] = {
        {R"([{"name": "a", "wrap": "Bounce"}])", "unknown wrap mode"},
        {R"([{"name": "a", "keys": [{"time": 0, "rotation": [0, 0, 0]}]}])",
         "unknown key entry \"rotation\""},
        {R"([{"length": 1}])", "missing \"name\""},
        {R"([{"name": "a", "events": [{"time": 0}]}])", "missing \"method\""},
        {R"([{"name": "a", "keys": [{"position": [0, 1]}]}])", "position"},
    };
    for (const Case& c : cases) EXPECT_THAT(load_error(c.clips), HasSubstr(c.reason)) << c.clips;
}

TEST_F(AnimationTest, AnimatorPlaysTheClipOfTheFirstMatchingState) {
    // States are tried from the top and the one without a "when" matches whenever it is reached,
    // so it has to stay last. A bare parameter name starts out false, and a condition without a
    // value waits for true.
    auto* root = load(R"({"format": 1, "nodes": [
        {"name": "i_button", "components": [
            {"type": "Animation", "fields": {"playAutomatically": false, "clips": [
                {"name": "rest", "length": 1}, {"name": "out", "length": 1}, {"name": "back", "length": 1}]}},
            {"type": "Animator", "fields": {
                "parameters": ["move_out", {"name": "move_back", "value": false}],
                "states": [{"name": "out", "clip": "out", "when": {"param": "move_out"}},
                           {"name": "back", "clip": "back", "when": {"param": "move_back", "value": true}, "fade": 0.2},
                           {"name": "idle", "clip": "rest"}]}}]}]})");
    ASSERT_TRUE(root);
    auto* anim = root->get_script<engine::Animation>();
    auto* ctl = root->get_script<engine::Animator>();
    frames(1);
    EXPECT_EQ(ctl->current_state(), "idle");
    EXPECT_TRUE(anim->is_playing("rest"));
    ctl->set_bool("move_back", true);
    EXPECT_TRUE(ctl->get_bool("move_back"));
    // The state changes inside set_bool; no frame has run in between.
    EXPECT_EQ(ctl->current_state(), "back");
    EXPECT_TRUE(anim->is_playing("rest"));  // fading out over 0.2 s
    // 12 frames are the 0.2 s fade. "rest" is only 13 frames into its 1 s by then, so it is the
    // fade that stops it.
    frames(12);
    EXPECT_FALSE(anim->is_playing("rest"));
    ctl->set_bool("move_out", true);  // earlier in the table, so it wins
    EXPECT_EQ(ctl->current_state(), "out");
    EXPECT_TRUE(anim->is_playing("out"));
    // "out" has no fade, so the previous clip stops at once. move_back is still true here, which
    // makes this a test of table order.
    EXPECT_FALSE(anim->is_playing("back"));
    // Setting an undeclared parameter is tolerated and logs no error.
    ctl->set_bool("no_such_switch", true);
    EXPECT_EQ(errors(), 0u);
}

}  // namespace
}  // namespace test
