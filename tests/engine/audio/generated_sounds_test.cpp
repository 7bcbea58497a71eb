/*
 * Loads each listed clip from the build's generated sound folder through a headless AudioDevice
 * and checks that its length lies within a range, which catches missing, cut-off or overlong
 * sounds.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_device.h"

namespace test {
namespace {

// Every clip the game names exists in the build's generated content, with a plausible length.
TEST(GeneratedSoundsTest, EveryClipExistsWithAPlausibleLength) {
    engine::audio::AudioDevice device;
    device.open(true);
    // The folder macro has to be defined by the build as a string literal. Clip names are paths
    // below "/sounds" without a file extension, so the table's prefixes are subfolders.
    device.add_search_dir(std::string(QUELMORIA_GENERATED_DIR) + "/sounds");
    struct Case {
        const char* name;
        float min_s, max_s;
    };
    // Bounds are in seconds and inclusive. A clip that is renamed or given a very different length
    // needs its row changed too.
    const Case cases[] = {
        {"sfx/rifle_shot", 0.6f, 1.0f},
        {"sfx/rifle_shot_silenced", 0.2f, 0.8f},
        {"sfx/bolt", 0.4f, 0.8f},
        {"sfx/reload", 1.0f, 1.4f},
        {"sfx/shell_drop", 0.1f, 0.8f},
        {"sfx/click", 0.01f, 0.2f},
        {"sfx/zoom_in", 0.1f, 0.8f},
        {"sfx/golden_whoosh", 1.7f, 2.3f},
        {"sfx/golden_hit", 0.3f, 1.5f},
        {"sfx/bottle_smash", 0.3f, 1.5f},
        {"sfx/board_hit", 0.1f, 0.8f},
        {"sfx/ricochet", 0.3f, 1.2f},
        {"sfx/explosion", 1.0f, 3.0f},
        {"sfx/enemy_shot", 0.3f, 1.2f},
        {"sfx/rocket_launch", 0.8f, 2.5f},
        {"sfx/heartbeat", 0.5f, 1.2f},
        {"sfx/tick", 0.01f, 0.2f},
        {"sfx/coin", 0.1f, 0.8f},
        {"sfx/music_menu", 7.5f, 8.5f},
        {"sfx/music_level", 7.5f, 8.5f},
        {"sfx/wind", 3.5f, 4.5f},
        {"voice/dont_waste_bullet", 0.6f, 3.0f},
        {"voice/kill_them_all", 0.5f, 3.0f},
        {"voice/request_air_support", 0.8f, 3.0f},
        {"voice/golden_shot", 0.4f, 3.0f},
        {"voice/bottle_smash", 0.4f, 3.0f},
        {"voice/mission_accomplished", 0.8f, 3.0f},
        {"voice/mission_fail", 0.6f, 3.0f},
        {"voice/mission_complete", 0.6f, 3.0f},
        {"voice/you_spotted", 0.8f, 3.0f},
        {"voice/tick_at_final", 0.2f, 2.0f},
    };
    for (const Case& c : cases) {
        auto clip = device.load_clip(c.name);
        // A missing clip ends the whole test here, because the lines below dereference it. A wrong
        // length is only recorded and the remaining clips are still checked.
        ASSERT_TRUE(clip) << c.name;
        EXPECT_GE(clip->length_seconds, c.min_s) << c.name;
        EXPECT_LE(clip->length_seconds, c.max_s) << c.name;
    }
}

}  // namespace
}  // namespace test
