#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/audio/wav_file.h"

namespace test {
namespace {

using engine::audio::AudioDevice;
constexpr double kFrame = 1.0 / 60;

// A device over a temp folder holding a 1 s clip "sfx/one" and a 0.25 s clip "two".
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The dummy driver stands in for a sound card (ctest sets it too); an existing choice
        // is kept.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        write_wav(dir.path() / "sfx" / "one.wav", {});
        write_wav(dir.path() / "two.wav", {.rate = 44100, .channels = 2, .frames = 11025});
    }
    void open(bool headless) {
        device.open(headless);
        device.add_search_dir(dir.path());
    }
    // Frames of 1/60 s until the voice stops, at most `limit`; -1 if it is still playing.
    int frames_until_end(AudioDevice::VoiceId voice, int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            device.update(kFrame);
            if (!device.is_playing(voice)) return frame;
        }
        return -1;
    }

    TempDir dir;
    AudioDevice device;
};

TEST_F(AudioTest, ClipLengthsComeFromTheDecodedSamples) {
    write_wav(dir.path() / "mono8.wav", {.rate = 11025, .bits = 8, .frames = 5512});
    open(true);
    struct Case {
        std::string name;
        float seconds;
    };
    for (const Case& c : std::vector<Case>{{"sfx/one", 1.0f}, {"two", 0.25f}, {"mono8", 0.5f}}) {
        auto clip = device.load_clip(c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->name, c.name);
        EXPECT_NEAR(clip->length_seconds, c.seconds, 1e-4) << c.name;
    }
    EXPECT_FALSE(device.load_clip("sfx/none"));
    EXPECT_FALSE(device.load_clip("one"));  // Names are paths below the folder
}

TEST_F(AudioTest, VoiceEndsWhenRealTimeTimesPitchReachesTheClipLength) {
    open(true);
    struct Case {
        float pitch;
        bool loop;
        int frames;  // -1: still playing after 10 s
    };
    const Case cases[] = {
        {1.0f, false, 60},  {0.5f, false, 120}, {2.0f, false, 30},
        {0.3f, false, 200}, {0.0f, false, -1},  {1.0f, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " loop" : ""));
        auto voice = device.play("sfx/one", 1, c.pitch, c.loop);
        ASSERT_NE(voice, 0u);
        EXPECT_TRUE(device.is_playing(voice));
        EXPECT_EQ(frames_until_end(voice), c.frames);
        device.stop(voice);
        EXPECT_FALSE(device.is_playing(voice));
        EXPECT_EQ(device.voice_count(), 0u);
    }
}

TEST_F(AudioTest, UnknownClipsAndVoicesAreHarmless) {
    open(true);
    EXPECT_EQ(device.play("sfx/missing", 1, 1, false), 0u);
    EXPECT_EQ(device.play("", 1, 1, false), 0u);
    for (AudioDevice::VoiceId id : {0u, 12345u}) {
        device.stop(id);
        device.set_volume(id, 0.5f);
        device.set_pitch(id, 2);
        device.set_paused(id, true);
        EXPECT_FALSE(device.is_playing(id));
        EXPECT_FALSE(device.is_paused(id));
    }
}

TEST_F(AudioTest, ClipNamesCannotLeaveTheSoundFolders) {
    // A clip right beside the sound folder and one at an absolute path: both exist, neither
    // may be reached through a clip name.
    write_wav(dir.path() / "outside.wav", {});
    TempDir sounds;
    write_wav(sounds.path() / "inside.wav", {});
    device.open(true);
    device.add_search_dir(sounds.path());
    ASSERT_TRUE(device.load_clip("inside"));
    const std::string absolute = (dir.path() / "outside").string();
    for (const std::string& name :
         {std::string("../") + dir.path().filename().string() + "/outside", absolute,
          absolute + ".wav", std::string("sub/../../outside"), std::string("..\\outside")}) {
        EXPECT_FALSE(device.load_clip(name)) << name;
        EXPECT_EQ(device.play(name, 1, 1, false), 0u) << name;
    }
}

TEST_F(AudioTest, FolderAddedLaterFindsAClipThatWasMissing) {
    open(true);
    TempDir later;
    write_wav(later.path() / "late.wav", {.frames = 2205});
    EXPECT_EQ(device.play("late", 1, 1, false), 0u);
    device.add_search_dir(later.path());
    auto clip = device.load_clip("late");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length_seconds, 0.1f, 1e-4);
}

// One scripted session: pause, pitch changes and a loop, sampled every frame. Returns, per
// frame, which of the two voices are playing.
std::vector<int> scripted_session(AudioDevice& device, const std::function<void()>& frame) {
    std::vector<int> timeline;
    auto a = device.play("sfx/one", 0.8f, 1, false);
    auto b = device.play("two", 1, 1.37f, true);
    for (int i = 0; i < 240; ++i) {
        if (i == 20) device.set_paused(a, true);
        if (i == 50) device.set_paused(a, false);
        if (i == 60) device.set_pitch(a, 0.5f);
        if (i == 70) device.set_pitch(b, 0.0f);
        if (i == 90) device.set_pitch(b, 1.0f);
        if (i == 200) device.stop(b);
        frame();
        timeline.push_back(device.is_playing(a) * 1 + device.is_playing(b) * 2);
    }
    return timeline;
}

TEST_F(AudioTest, PauseAndPitchChangesMoveTheEnd) {
    open(true);
    auto a = device.play("sfx/one", 1, 1, false);
    for (int i = 0; i < 30; ++i) device.update(kFrame);
    device.set_paused(a, true);
    for (int i = 0; i < 100; ++i) device.update(kFrame);
    EXPECT_TRUE(device.is_paused(a));
    EXPECT_FALSE(device.is_playing(a));
    EXPECT_NEAR(device.position(a), 0.5, 1e-9);
    device.set_paused(a, false);
    // Half a second of clip left, at half speed.
    device.set_pitch(a, 0.5f);
    EXPECT_EQ(frames_until_end(a), 60);
}

TEST_F(AudioTest, TimingWithASoundDeviceMatchesHeadless) {
    open(true);
    auto headless = scripted_session(device, [&] { device.update(kFrame); });
    device.close();
    open(false);
    if (!device.has_device()) GTEST_SKIP() << "no SDL audio driver could be opened";
    device.set_master_mute(true);
    auto with_device = scripted_session(device, [&] { device.update(kFrame); });
    EXPECT_EQ(with_device, headless);
    // The first voice ends 1 s of clip in: 20 frames, a 30-frame pause, 10 more at pitch 1,
    // then the remaining 0.5 s at pitch 0.5.
    auto first_end = std::find_if(headless.begin() + 50, headless.end(),
                                  [](int state) { return (state & 1) == 0; });
    EXPECT_EQ(first_end - headless.begin(), 60 + 59);
}

TEST_F(AudioTest, MissingDriverFallsBackToSilenceWithOneInfoLine) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    engine::clear_log();
    EXPECT_FALSE(device.open(false));
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_FALSE(device.has_device());
    ASSERT_EQ(engine::log_lines().size(), 1u);
    EXPECT_EQ(engine::log_lines()[0].level, engine::LogLevel::Info);
    // The silent device still keeps time.
    device.add_search_dir(dir.path());
    auto voice = device.play("two", 1, 1, false);
    EXPECT_EQ(frames_until_end(voice), 15);
}

}  // namespace
}  // namespace test
