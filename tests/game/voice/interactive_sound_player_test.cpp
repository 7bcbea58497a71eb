/*
 * Sends named messages to a voice node in a fixture world and checks which clip starts, and at
 * what game time. The helpers send and run step the world and pass through note, which copies the
 * newly recorded "sounds" entries into log_, so played() gives one timeline across a whole test.
 * The tests cover the rules a request can fall under: queued behind the last queued line, played
 * directly, or dropped unless there is silence. They also cover the mute switch, the indexed array
 * and clips that cannot be played.
 */
#include "game/voice/interactive_sound_player.h"

#include <gmock/gmock.h>

#include "engine/core/journal.h"
#include "game/core/names.h"
#include "game/progress/GameManager1.h"
#include "tests/engine/audio/wav_file.h"
#include "tests/engine/core/world_fixture.h"

namespace test {
namespace {

using game::interactive_sound_player;

// A voice node with 2 s lines ("v/two", "v/spotted"), a 1 s "v/one" and a 0.5 s "v/short".
class VoiceTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::clear_records();
        game::GameManager1::isSoundMute = false;
        // The lengths follow from 22050 frames a second: 44100 / 22050 = 2 s and 11025 / 22050 =
        // 0.5 s. The waits below are worked out from them.
        write_wav(dir.path() / "v" / "two.wav", {.frames = 44100});
        write_wav(dir.path() / "v" / "spotted.wav", {.frames = 44100});
        write_wav(dir.path() / "v" / "one.wav", {.frames = 22050});
        write_wav(dir.path() / "v" / "short.wav", {.frames = 11025});
        engine::audio::audio().add_search_dir(dir.path());
        engine::SceneNode* n = world.create_node("Voice");
        auto* source = n->add_script<engine::AudioSource>();
        source->playOnAwake = false;
        voice = n->add_script<interactive_sound_player>();
        voice->open_fire.name = "v/two";
        voice->you_are_spotted.name = "v/spotted";
        voice->head_shot.name = "v/one";
        voice->dont_waste_bullet.name = "v/short";
        voice->golden_bullet.name = "v/short";
        voice->complete_sound.name = "v/one";
        voice->kill_them_all = {{"v/two"}};
        // Entry 1 has an empty name on purpose: the index is in range but there is nothing to
        // play.
        voice->mans_left = {{"v/one"}, {""}, {"v/short"}};
        frames(1);  // before the first frame it takes its sound source
    }
    // The switch is static and outlives the world, so a test that turned it on must not leave
    // later tests muted.
    void TearDown() override { game::GameManager1::isSoundMute = false; }

    // Clips played so far, with the game time of each.
    std::vector<std::pair<std::string, double>> played() const { return log_; }
    // Clips that start inside the message handler are logged here, before another frame moves the
    // game time on.
    void send(const char* message) {
        const size_t before = engine::recorded("sounds").size();
        world.send(&voice->node(), engine::MessageName(message));
        note(before);
    }
    // Steps one frame at a time so that each clip gets the time of its own frame, not the time at
    // the end of the run. The 0.5 rounds to the nearest frame: 1.9 s is 114 frames even if the
    // product falls just below 114.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            const size_t before = engine::recorded("sounds").size();
            frames(1);
            note(before);
        }
    }
    void note(size_t before) {
        const auto& sounds = engine::recorded("sounds");
        for (size_t i = before; i < sounds.size(); ++i)
            log_.emplace_back(sounds[i]["clip"].get<std::string>(), world.time().time());
    }

    TempDir dir;
    interactive_sound_player* voice = nullptr;
    std::vector<std::pair<std::string, double>> log_;
};

TEST_F(VoiceTest, QueuedLineWaitsTheWholeLengthOfTheLastQueuedLine) {
    send("play_open_fire");  // 2 s, nothing playing: at once
    run(0.5);
    // The first line has 1.5 s left, yet the wait is its full 2 s. The second line is therefore
    // due 2.5 s after the first, between the checks at 2.4 s and 2.6 s.
    send("play_you_spotted");  // the source is busy: waits 2 s from now
    EXPECT_TRUE(voice->is_queued);
    run(1.9);
    EXPECT_EQ(played().size(), 1u);
    run(0.2);
    ASSERT_EQ(played().size(), 2u);
    EXPECT_EQ(played()[1].first, "v/spotted");
    EXPECT_NEAR(played()[1].second - played()[0].second, 2.5, 1.5 / 60);
    EXPECT_FALSE(voice->is_queued);
    EXPECT_EQ(voice->current_clip.name, "v/spotted");
}

TEST_F(VoiceTest, WhileALineWaitsFurtherRequestsPlayAtOnce) {
    send("play_open_fire");
    run(0.5);
    send("play_you_spotted");
    send("play_head_shot");  // a third while one waits: on top, now
    ASSERT_EQ(played().size(), 2u);
    EXPECT_EQ(played()[1].first, "v/one");
    // The wait still counts 2 s from its own request; the 1 s clip played on top does not lengthen
    // it.
    run(2.1);
    ASSERT_EQ(played().size(), 3u);
    EXPECT_EQ(played()[2].first, "v/spotted");  // the waiting line still comes
}

TEST_F(VoiceTest, FirstQueuedRequestOverADirectLineIsDropped) {
    send("play_kill_them_all");  // direct
    send("play_you_spotted");    // busy, and nothing went through the queue yet
    // Three seconds outlast the 2 s line, so a request that was held and not dropped would show up
    // as a second clip.
    run(3);
    ASSERT_EQ(played().size(), 1u);
    EXPECT_FALSE(voice->is_queued);
}

TEST_F(VoiceTest, QueueWaitStretchesWithGameTime) {
    send("play_open_fire");
    send("play_you_spotted");
    // The scale changes after the wait has begun. At half speed the 2 s wait needs 4 s of frames,
    // so it is still pending at 3.9 s and over at 4.1 s.
    world.time().set_time_scale(0.5f);
    run(3.9);  // 1.95 s of game time
    EXPECT_EQ(played().size(), 1u);
    run(0.2);
    EXPECT_EQ(played().size(), 2u);
}

TEST_F(VoiceTest, SkipLinesPlayOnlyOverSilence) {
    send("play_kill_them_all");
    send("play_dont_waste_bullet");
    send("play_golden_shot");
    EXPECT_EQ(played().size(), 1u);
    run(2.1);
    send("play_dont_waste_bullet");
    // Exactly two clips also shows that the requests made during the first line were dropped: had
    // they been held, they would be counted here too.
    ASSERT_EQ(played().size(), 2u);
    EXPECT_EQ(played()[1].first, "v/short");
}

TEST_F(VoiceTest, SoundSwitchSilencesEveryRuleAndKeepsTheQueueAsItIs) {
    game::GameManager1::isSoundMute = true;
    for (const char* m : {"play_open_fire", "play_you_spotted", "play_dont_waste_bullet",
                          "mission_complete", "play_kill_them_all"})
        send(m);
    world.send(&voice->node(), engine::MessageName("play_mans_left"), 0);
    run(1);
    EXPECT_TRUE(played().empty());
    // With sound on, the first two messages sent back to back would leave a line waiting, so this
    // shows that the switch is honoured before the queue is touched.
    EXPECT_FALSE(voice->is_queued);
    EXPECT_TRUE(voice->current_clip.empty());
}

TEST_F(VoiceTest, MansLeftPlaysItsEntryOrLogsTheProblem) {
    struct Case {
        int n;
        const char* clip;  // null: nothing, with the log line
    };
    // Index 1 is the empty entry, 3 is one past the end and -1 is below the start. No frame passes
    // between cases, so index 2 arrives just after the clip of index 0 has begun and must still
    // play.
    for (const Case& c : {Case{0, "v/one"}, Case{2, "v/short"}, Case{1, nullptr}, Case{3, nullptr},
                          Case{-1, nullptr}}) {
        SCOPED_TRACE(c.n);
        engine::clear_log();
        const size_t before = engine::recorded("sounds").size();
        world.send(&voice->node(), engine::MessageName("play_mans_left"), c.n);
        const auto& sounds = engine::recorded("sounds");
        if (c.clip) {
            ASSERT_EQ(sounds.size(), before + 1);
            EXPECT_EQ(sounds.back()["clip"], c.clip);
        } else {
            EXPECT_EQ(sounds.size(), before);
            ASSERT_FALSE(engine::log_lines().empty());
            EXPECT_EQ(engine::log_lines().back().text, "check mans left array! there is a problem");
        }
    }
}

TEST_F(VoiceTest, MissingOrUnsetClipWarnsOnceAndPlaysNothing) {
    voice->looser.name = "v/not_there";  // names no file
    engine::clear_log();
    // Six requests with two causes: each cause may warn the first time only, so the repeats must
    // add nothing to the count.
    for (int i = 0; i < 3; ++i) {
        send("play_looser");
        send("play_try_again");  // no clip set
    }
    EXPECT_TRUE(played().empty());
    size_t warnings = 0;
    for (const auto& l : engine::log_lines())
        if (l.level == engine::LogLevel::Warning) ++warnings;
    EXPECT_EQ(warnings, 2u);
}

}  // namespace
}  // namespace test
