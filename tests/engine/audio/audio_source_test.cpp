#include "engine/audio/audio_source.h"

#include <gmock/gmock.h>

#include "engine/core/journal.h"
#include "tests/engine/audio/wav_file.h"
#include "tests/engine/core/world_fixture.h"

namespace test {
namespace {

// Sources over the world's sound device, with a 1 s clip "src/beep" and a 0.5 s "src/tick"
// in a temp folder.
class AudioSourceTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::clear_records();
        write_wav(dir.path() / "src" / "beep.wav", {.frames = 22050});
        write_wav(dir.path() / "src" / "tick.wav", {.frames = 11025});
        engine::audio::audio().add_search_dir(dir.path());
    }

    engine::AudioSource* source(const std::string& clip = "", bool on_awake = false) {
        auto* n = world.create_node("Speaker", world.create_node("Rig"));
        auto* s = n->add_script<engine::AudioSource>();
        s->playOnAwake = on_awake;
        s->clip.name = clip;
        return s;
    }
    // Frames of 1/60 s until the source falls silent, at most `limit`; -1 if it still plays.
    int frames_until_silent(engine::AudioSource* s, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (!s->is_playing()) return i;
        }
        return -1;
    }

    TempDir dir;
};

TEST_F(AudioSourceTest, ClipsRunInRealTimeAtTheSourcesPitch) {
    struct Case {
        float time_scale, pitch;
        bool loop;
        int frames;
    };
    const Case cases[] = {
        {1, 1, false, 60},     {0, 1, false, 60}, {0.2f, 1, false, 60}, {1, 0.5f, false, 120},
        {0, 0.5f, false, 120}, {1, 2, false, 30}, {1, 1, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.time_scale << " pitch " << c.pitch);
        world.time().set_time_scale(c.time_scale);
        auto* s = source("src/beep");
        s->pitch = c.pitch;
        s->loop = c.loop;
        frames(1);  // the scale applies from the next frame
        s->play();
        EXPECT_TRUE(s->is_playing());
        EXPECT_EQ(frames_until_silent(s), c.frames);
        world.destroy(&s->node());
        frames(1);
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapAndPitchChangesApplyAtOnce) {
    auto* s = source("src/beep");
    frames(1);
    s->play_one_shot(engine::ClipRef{"src/tick"}, 0.5f);  // 0.5 s
    frames(20);
    EXPECT_TRUE(s->is_playing());
    s->play();  // the 1 s main clip starts while the one-shot goes on
    frames(30);
    EXPECT_TRUE(s->is_playing());
    s->pitch = 0.5f;  // half of the beep is left: at half pitch it takes 1 s
    EXPECT_EQ(frames_until_silent(s), 60);
}

TEST_F(AudioSourceTest, EveryPlayIsRecordedAndMutedSourcesKeepTheirTiming) {
    auto* awake = source();
    awake->clip.name = "src/tick";
    awake->playOnAwake = true;
    awake->node().set_active(false);
    awake->node().set_active(true);  // playing on awake means on every enabling
    auto* s = source("src/beep");
    s->volume = 0.5f;
    s->mute = true;
    s->play();
    engine::world().send(&s->node(), "play_one_shot_clip", std::string("src/tick"));
    s->play_one_shot(engine::ClipRef{"src/tick"}, 0.6f);
    using engine::json;
    EXPECT_THAT(
        engine::recorded("sounds"),
        ::testing::ElementsAre(
            json({{"clip", "src/tick"}, {"volume", 1.0}, {"node", "Rig/Speaker"}}),
            // The second rig shares the first one's name.
            json({{"clip", "src/beep"}, {"volume", 0.5}, {"node", "Rig[2]/Speaker"}}),
            json({{"clip", "src/tick"}, {"volume", 0.5}, {"node", "Rig[2]/Speaker"}}),
            json({{"clip", "src/tick"}, {"volume", 0.5f * 0.6f}, {"node", "Rig[2]/Speaker"}})));
    EXPECT_TRUE(s->is_playing());
    EXPECT_EQ(frames_until_silent(s), 60);  // muted, yet it lasts as long as the clip
    // Disabling silences a source; an unknown clip is recorded but does not play.
    awake->play();
    awake->set_enabled(false);
    EXPECT_FALSE(awake->is_playing());
    s->play_one_shot(engine::ClipRef{"src/none"}, 1);
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(engine::recorded("sounds").back()["clip"], "src/none");
}

}  // namespace
}  // namespace test
