/*
 * Checks decoding and resampling on small sounds made on the spot. Tone is measured by counting
 * sign changes, so pitch can be verified without comparing samples one by one.
 */
#include "engine/audio/pcm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/engine/audio/wav_file.h"

namespace test {
namespace {

using engine::audio::Pcm;

// Sign changes per second of the first channel: twice the frequency of a pure tone.
double crossings_per_second(const Pcm& pcm) {
    int crossings = 0;
    // Samples are interleaved, so stepping by the channel count stays on the first channel. Zero
    // counts as positive, which keeps a sample of exactly 0 from being counted twice.
    for (std::size_t f = 1; f < pcm.frames(); ++f) {
        int16_t a = pcm.samples[(f - 1) * pcm.channels];
        int16_t b = pcm.samples[f * pcm.channels];
        if ((a < 0) != (b < 0)) ++crossings;
    }
    return crossings / pcm.seconds();
}

TEST(PcmTest, ResamplingForPitchScalesLengthAndTone) {
    TempDir dir;
    write_wav(dir.path() / "tone.wav", {.tone_hz = 441});
    std::string error;
    auto tone = engine::audio::decode_audio_file(dir.path() / "tone.wav", &error);
    ASSERT_TRUE(tone) << error;
    ASSERT_EQ(tone->rate, 22050);
    ASSERT_EQ(tone->channels, 1);
    // The measured source frequency is the reference, not the nominal 441, so the counting error
    // largely cancels out.
    const double source_hz = crossings_per_second(*tone) / 2;
    for (double pitch : {0.5, 1.0, 1.35, 2.0}) {
        SCOPED_TRACE(pitch);
        Pcm out = engine::audio::resample(*tone, 44100, 2, pitch);
        EXPECT_EQ(out.rate, 44100);
        EXPECT_EQ(out.channels, 2);
        // Pitch 2 turns the 1 s tone into 0.5 s at twice the frequency; the length may be off by
        // one output frame.
        EXPECT_NEAR(out.seconds(), 1.0 / pitch, 1.0 / 44100);
        EXPECT_NEAR(crossings_per_second(out) / 2, source_hz * pitch, 2.0);
        // Mono goes to both channels alike.
        for (std::size_t f = 0; f < out.frames(); f += 997) {
            EXPECT_EQ(out.samples[2 * f], out.samples[2 * f + 1]);
        }
    }
}

TEST(PcmTest, StereoFoldsIntoMonoByAveraging) {
    Pcm stereo{.rate = 100, .channels = 2, .samples = {1000, -1000, 3000, 1000}};
    Pcm mono = engine::audio::resample(stereo, 100, 1, 1.0);
    // Rate and pitch stay the same, so only the folding acts: (1000 - 1000) / 2 = 0 and (3000 +
    // 1000) / 2 = 2000.
    EXPECT_EQ(mono.samples, (std::vector<int16_t>{0, 2000}));
}

TEST(PcmTest, DecodesOggVorbis) {
    // sox is a build tool of this project (the sounds are made with it), so it is normally here.
    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox not installed";
    TempDir dir;
    auto path = dir.path() / "tone.ogg";
    std::string cmd = "sox -n -r 22050 -c 1 '" + path.string() + "' synth 0.75 sine 440";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string error;
    auto pcm = engine::audio::decode_audio_file(path, &error);
    ASSERT_TRUE(pcm) << error;
    EXPECT_EQ(pcm->rate, 22050);
    EXPECT_NEAR(pcm->seconds(), 0.75, 1e-3);
    EXPECT_NEAR(crossings_per_second(*pcm) / 2, 440, 3);
}

TEST(PcmTest, DamagedFilesReportAnError) {
    TempDir dir;
    for (const char* name : {"junk.wav", "junk.ogg"}) {
        auto path = dir.path() / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the decoder opens the file.
        std::ofstream(path) << "not a sound at all";
        std::string error;
        EXPECT_FALSE(engine::audio::decode_audio_file(path, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

}  // namespace
}  // namespace test
