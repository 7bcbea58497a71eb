/*
 * Runs a spawner in a small test world and checks when its waves start, which spawn points the
 * soldiers land on and how the static rocket allowance grows. A test lays out the environment
 * first, adds a spawner, steps frames where it needs them, and reads the outcome from probe
 * clones, the spawner's fields, the log or the store. The allowance belongs to the class and not
 * to one spawner, so it outlives the nodes and is zeroed before each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/enemies/enemy_spawner.h"
#include "game/level/array_start_pos.h"
#include "tests/game/enemies/enemies_fixture.h"

namespace test {
namespace {

using game::enemy_spawner;

class SpawningTest : public EnemiesTest {
  protected:
    void SetUp() override {
        EnemiesTest::SetUp();
        enemy_spawner::max_rockets = 0;
    }
    // The environment with `points` spawn points 10 m apart along x.
    void environment(int points) {
        engine::SceneNode* env = world.create_node("Env");
        env->set_tag("env");
        auto* def = env->add_script<game::array_start_pos>();
        for (int i = 0; i < points; ++i) {
            engine::SceneNode* p = world.create_node("Spot", env);
            p->transform().set_position({10.0f * i, 0, 40});
            def->array_enemy_pos.push_back(p);
        }
    }
    enemy_spawner* spawner(int waves, int min_enemies, int max_of_wave) {
        engine::SceneNode* n = world.create_node("Enemy spawner");
        auto* s = n->add_script<enemy_spawner>();
        s->soldier.name = "spawn_probe";
        s->max_waves = waves;
        s->min_enemies = min_enemies;
        s->max_of_wave = max_of_wave;
        return s;
    }
    // Ids come in the order the tag lookup returns the soldiers. A node with the tag but no
    // SpawnProbe is left out, so a test can add plain soldiers that count for the spawner without
    // being taken for clones.
    std::vector<int> spawn_ids() const {
        std::vector<int> ids;
        for (engine::SceneNode* n : tagged("enemy_soldier"))
            if (auto* p = n->get_script<SpawnProbe>()) ids.push_back(p->spawn_id);
        return ids;
    }
};

TEST_F(SpawningTest, WavesFillTheSpawnPointsInOrderAndWrap) {
    environment(2);
    enemy_spawner* s = spawner(1, 0, 6);
    frames(4);
    EXPECT_TRUE(tagged("enemy_soldier").empty());  // the first frames are skipped
    frames(20);
    EXPECT_EQ(s->current_wave, 1);
    EXPECT_TRUE(s->waves_completed);
    const std::vector<int> ids = spawn_ids();
    // The exact wave size is left open: with a maximum of 6, three to five clones pass. Three are
    // enough to show the wrap, with ids 0, 1, 0 at x = 0, 10, 0.
    ASSERT_GE(ids.size(), 3u);
    ASSERT_LE(ids.size(), 5u);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(ids[i], static_cast<int>(i % 2));
        EXPECT_EQ(tagged("enemy_soldier")[i]->transform().position().x, 10.0f * (i % 2));
    }
}

TEST_F(SpawningTest, AnEmptySpawnPointIsWarnedAboutAndSkipped) {
    environment(2);
    // The entry stays in the list as null, so there are still two slots and the wave has to step
    // over index 1.
    world.find_with_tag("env")->get_script<game::array_start_pos>()->array_enemy_pos[1] = nullptr;
    spawner(1, 0, 4);
    frames(20);
    const std::vector<int> ids = spawn_ids();
    ASSERT_FALSE(ids.empty());
    for (int id : ids) EXPECT_EQ(id, 0);
    bool warned = false;
    for (const auto& l : engine::log_lines())
        warned |= l.text.find("array_enemy_pos[1]: no spawn point") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(SpawningTest, WhenWavesStart) {
    struct Case {
        const char* name;
        int waves, min_enemies, standing, dead;
        bool clones;
    };
    const Case cases[] = {
        {"no waves", 0, 0, 0, 0, false},
        {"more live soldiers than the threshold", 3, 1, 2, 0, false},
        {"as many as the threshold", 3, 1, 1, 0, true},
        {"dead soldiers do not count", 3, 0, 0, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        environment(3);
        for (int i = 0; i < c.standing; ++i)
            world.create_node("Standing")->set_tag("enemy_soldier");
        for (int i = 0; i < c.dead; ++i) world.create_node("Fallen")->set_tag("dead_soldier");
        enemy_spawner* s = spawner(c.waves, c.min_enemies, 4);
        frames(120);
        EXPECT_EQ(!spawn_ids().empty(), c.clones);
        EXPECT_EQ(s->current_wave > 0, c.clones);
        // Soldiers left standing would count in the next case: two from the second case plus one
        // from the third make three, above the threshold of 1, and the expected wave would not
        // start.
        for (engine::SceneNode* n : world.roots()) world.destroy(n);
        frames(1);
    }
}

TEST_F(SpawningTest, RocketAllowanceGrowsWithEveryLevelStart) {
    store.set_int("saved_missiles", 2);
    environment(1);
    const engine::StaticValueInfo* allowance =
        engine::find_static_value("enemy_spawner.max_rockets");
    ASSERT_TRUE(allowance);
    for (int start : {1, 2, 3}) {
        engine::SceneNode* n = spawner(0, 0, 4)->node().ref().get();
        // No frame has run since the spawner was added, so the allowance has to grow at creation:
        // 2, 4, then 6.
        EXPECT_EQ(enemy_spawner::max_rockets, 2 * start);
        EXPECT_EQ(allowance->get(), 2 * start);
        world.destroy(n);
        frames(1);
    }
}

TEST_F(SpawningTest, RocketAllowanceStopsAtTheLargestInteger) {
    store.set_int("saved_missiles", INT_MAX - 5);
    environment(1);
    for (int start : {1, 2, 3}) {
        engine::SceneNode* n = spawner(0, 0, 4)->node().ref().get();
        // The first start gives INT_MAX - 5. Adding that amount again would overflow an int, so
        // the second start is held at INT_MAX and the third stays there.
        EXPECT_EQ(enemy_spawner::max_rockets, INT_MAX - (start == 1 ? 5 : 0)) << start;
        world.destroy(n);
        frames(1);
    }
}

TEST_F(SpawningTest, SeedsTheStoredMissilesWhenMissing) {
    environment(1);
    spawner(0, 0, 4);
    EXPECT_TRUE(store.has_key("saved_missiles"));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store.get_int("saved_missiles", -1), 0);
    EXPECT_EQ(enemy_spawner::max_rockets, 0);
}

}  // namespace
}  // namespace test
