/*
 * Checks how the shared game_data object is found or made, and how the mute flags follow the
 * stored settings. Instance() returns the held object, adopts a single one placed in the world, or
 * makes its own that survives scene loads; several placed ones are destroyed and replaced. The
 * held object is static state, so the fixture clears it before each test.
 */
#include "game/progress/game_data.h"

#include <gmock/gmock.h>

#include "engine/core/services.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/GameManager1.h"
#include "tests/engine/core/world_fixture.h"

namespace test {

class GameDataTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Without this, an object held from an earlier test's world could be returned here.
        game::game_data::set_Instance(nullptr);
    }
    engine::PrefStore& store = engine::prefs();
};

TEST_F(GameDataTest, MadeOnFirstUseAndKeptAcrossLoads) {
    auto* gd = game::game_data::Instance();
    ASSERT_TRUE(gd);
    EXPECT_EQ(gd->node().name(), "game_data");
    EXPECT_TRUE(gd->node().kept_across_loads());
    EXPECT_EQ(game::game_data::Instance(), gd);
    EXPECT_EQ(gd->get_ist_weapon_no(), 1);  // seeded on first read
    EXPECT_EQ(store.get_int("weapon_sel_1"), 1);
    // A change made straight in the store is seen by the next read, so the getter must not keep a
    // copy.
    store.set_int("weapon_sel_1", 3);
    EXPECT_EQ(gd->get_ist_weapon_no(), 3);
}

TEST_F(GameDataTest, OnePlacedInstanceIsAdoptedAndRenamed) {
    auto* placed = world.create_node("whatever")->add_script<game::game_data>();
    placed->zoom = 4;
    auto* gd = game::game_data::Instance();
    EXPECT_EQ(gd, placed);
    EXPECT_EQ(gd->node().name(), "game_data");
    // Only an object that Instance() makes itself is kept across loads; an adopted one stays with
    // its scene.
    EXPECT_FALSE(gd->node().kept_across_loads());
}

TEST_F(GameDataTest, TwoPlacedInstancesAreDestroyedAndReplaced) {
    auto* a = world.create_node("a")->add_script<game::game_data>();
    auto* b = world.create_node("b")->add_script<game::game_data>();
    auto* gd = game::game_data::Instance();
    EXPECT_NE(gd, a);
    EXPECT_NE(gd, b);
    EXPECT_TRUE(a->node().destroyed());
    EXPECT_TRUE(b->node().destroyed());
    EXPECT_TRUE(gd->node().kept_across_loads());
    EXPECT_EQ(gd->node().name(), "game_data");
    ASSERT_EQ(errors(), 1u);
    EXPECT_EQ(engine::log_lines().back().text,
              "You have more than one game_data in the scene. You only need 1, it's a singleton!");
}

// A held script of another type counts as nothing held, so a new game_data is made.
TEST_F(GameDataTest, HoldingSomethingElseHoldsNothing) {
    auto* other = world.create_node("x")->add_script<game::GameManager1>();
    game::game_data::set_Instance(other);
    auto* gd = game::game_data::Instance();
    EXPECT_EQ(gd->node().name(), "game_data");
}

TEST_F(GameDataTest, MuteFlagsReadYesOnly) {
    struct Case {
        const char* music;
        const char* audio;
        bool music_mute, sound_mute;
    };
    for (const Case& c : {Case{nullptr, nullptr, false, false}, Case{"yes", "no", true, false},
                          Case{"no", "yes", false, true}, Case{"YES", "", false, false}}) {
        // Each case gets an empty store, so a null entry really means that the key is missing.
        engine::PrefStore fresh;
        engine::set_prefs(&fresh);
        if (c.music) fresh.set_string("Music", c.music);
        if (c.audio) fresh.set_string("Audio", c.audio);
        // The script reads the settings as it is added, so the keys must be written first. The
        // flags are static, and each new script overwrites those of the case before.
        world.create_node("gm")->add_script<game::GameManager1>();
        EXPECT_EQ(game::GameManager1::isMusicMute, c.music_mute);
        EXPECT_EQ(game::GameManager1::isSoundMute, c.sound_mute);
    }
    // The last fresh store is already destroyed here, so the fixture's own must be put back before
    // anything reads the preferences again.
    engine::set_prefs(&store);
}

}  // namespace test
