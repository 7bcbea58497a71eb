// The level's look per level number: sky and ambient light from the list or at random, fog
// colour and density, the sun coloured under type 1, and levels that must stay clear of fog.
#include <gmock/gmock.h>

#include <set>

#include "engine/fx/effects_random.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/core/names.h"
#include "game/level/GameManager.h"
#include "game/level/array_start_pos.h"
#include "game/presentation/env_start_meta.h"
#include "tests/engine/core/world_fixture.h"

namespace test {
namespace {

const std::vector<glm::vec4> kSkies = {
    {0.1f, 0, 0, 1}, {0.2f, 0, 0, 1}, {0.3f, 0, 0, 1}, {0.4f, 0, 0, 1}};
const std::vector<glm::vec4> kColours = {
    {0, 0.1f, 0, 1}, {0, 0.2f, 0, 1}, {0, 0.3f, 0, 1}, {0, 0.4f, 0, 1}};

struct Look {
    int sky = -1;      // index of the sky shown, -1 when it is none of the list
    int ambient = -1;  // index of the ambient colour
    int fog_colour = -1;
    float density = 0;
    bool sun_coloured = false;
};

struct EnvSetup {
    int type = 0;
    int level = 1;
    std::vector<int> list;
    int random_after_no = 0;
    bool not_foggy = false;
    int fog_value = 0;
};

int index_of(const std::vector<glm::vec4>& list, const glm::vec4& v) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == v) return static_cast<int>(i);
    return -1;
}

// One scene start with that setup; each start is a run of its own seed.
Look start(const EnvSetup& s) {
    static uint32_t seed = 1;
    engine::World world;
    engine::fx::seed_effects(++seed);
    game::GameManager::level_no = s.level;
    auto* rs = world.create_node("Settings")->add_script<engine::RenderSettings>();
    rs->fogDensity = 0.5f;
    auto* sun = world.create_node("Sun")->add_script<engine::Light>();
    const glm::vec4 sun_before = sun->color;
    engine::SceneNode* env = world.create_node("Env");
    env->set_tag(game::tags::env);
    env->add_script<game::array_start_pos>()->should_not_fog = s.not_foggy;
    auto* meta = world.create_node("Meta")->add_script<game::env_start_meta>();
    meta->skyboxes = kSkies;
    meta->ambient_color = kColours;
    meta->public_seq_array = s.list;
    meta->random_after_no = s.random_after_no;
    meta->start_effects_type = s.type;
    meta->fog_value = s.fog_value;
    meta->dir_light = &sun->node();
    world.step_frame(kFrame);
    return {index_of(kSkies, rs->skyTint), index_of(kColours, rs->ambientLight),
            index_of(kColours, rs->fogColor), rs->fogDensity, sun->color != sun_before};
}

// The sky indices seen over many starts.
std::set<int> skies_over_runs(const EnvSetup& s) {
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) seen.insert(start(s).sky);
    return seen;
}

TEST(Environment, ListedSkiesAndRandomOnes) {
    //                 level: 0  1  2  3
    const std::vector<int> list = {0, 3, -1, 2};
    for (int run = 0; run < 5; ++run) {
        const Look listed = start({2, 1, list});
        EXPECT_EQ(listed.sky, 3);
        EXPECT_EQ(listed.ambient, 3);
        EXPECT_EQ(listed.fog_colour, 3);
        EXPECT_FALSE(listed.sun_coloured);  // only type 1 colours the sun
    }
    EXPECT_GT(skies_over_runs({2, 2, list}).size(), 1u) << "entry -1 is random";
    EXPECT_GT(skies_over_runs({2, 9, list}).size(), 1u) << "a level past the list is random";
    EXPECT_GT(skies_over_runs({0, 1, list}).size(), 1u) << "type 0 ignores the list";

    // Type 1 follows the list up to random_after_no.
    std::vector<int> long_list(12, 1);
    for (int level = 1; level <= 10; ++level) {
        const Look l = start({1, level, long_list, 10});
        EXPECT_EQ(l.sky, 1) << level;
        EXPECT_EQ(l.ambient, 1) << level;
        EXPECT_TRUE(l.sun_coloured) << level;
    }
    EXPECT_GT(skies_over_runs({1, 11, long_list, 10}).size(), 1u) << "level 11 is random";

    // Any sky drawn is one of the list, with its own colour.
    for (int run = 0; run < 10; ++run) {
        const Look l = start({0, 1, {}});
        EXPECT_GE(l.sky, 0);
        EXPECT_EQ(l.ambient, l.sky);
        EXPECT_EQ(l.fog_colour, l.sky);
    }
}

TEST(Environment, FogDensityAndLevelsThatMustNotBeFoggy) {
    const game::env_start_meta defaults;
    const float low = defaults.fog_intial_value, high = defaults.fog_final_value;
    EXPECT_FLOAT_EQ(low, 0.00025f);
    struct Case {
        const char* what;
        EnvSetup setup;
        bool exactly_low;
    };
    const Case cases[] = {
        {"type 0, not foggy", {0, 1, {}, 0, true}, true},
        {"type 1, not foggy", {1, 1, {0, 0}, 10, true}, true},
        {"type 2, not foggy: still random", {2, 1, {0, 0}, 0, true}, false},
        {"type 0, foggy", {0, 1, {}, 0, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<float> densities;
        for (int run = 0; run < 10; ++run) {
            const float d = start(c.setup).density;
            EXPECT_GE(d, low);
            EXPECT_LE(d, high);
            densities.insert(d);
        }
        if (c.exactly_low)
            EXPECT_THAT(densities, ::testing::ElementsAre(low));
        else
            EXPECT_GT(densities.size(), 1u);
    }
    // A non-zero fog_value leaves the scene's fog alone; an unknown type does nothing at all.
    EXPECT_FLOAT_EQ(start({0, 1, {}, 0, false, 1}).density, 0.5f);
    const Look unknown = start({3, 1, {2, 2}});
    EXPECT_EQ(unknown.sky, -1);
    EXPECT_FLOAT_EQ(unknown.density, 0.5f);
}

TEST(Environment, EmptySkyEntryKeepsTheSceneSky) {
    engine::World world;
    game::GameManager::level_no = 1;
    auto* rs = world.create_node("Settings")->add_script<engine::RenderSettings>();
    const glm::vec4 scene_sky = rs->skyTint;
    auto* meta = world.create_node("Meta")->add_script<game::env_start_meta>();
    meta->skyboxes = {glm::vec4(0)};  // an empty entry
    meta->ambient_color = kColours;
    meta->public_seq_array = {0, 0};
    meta->start_effects_type = 2;
    world.step_frame(kFrame);
    EXPECT_EQ(rs->skyTint, scene_sky);
    EXPECT_EQ(rs->ambientLight, kColours[0]);
}

}  // namespace
}  // namespace test
