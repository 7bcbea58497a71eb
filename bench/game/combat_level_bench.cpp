// A busy level: the level scene of level 3 with its armed jeep, a second jeep, and twenty
// enemy guns standing in for firing soldiers (one shot every 0.6 s, as a soldier's firing clip
// would give), bullets and rockets in flight. One headless frame, and the headless speed in
// game seconds per wall second.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/enemy_weapon_controller.h"
#include "game/enemies/player_damage_controller.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/level/game_starter.h"
#include "game/level/time_controller.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct BusyLevel {
    // `guns` enemy guns for the soldiers; 0 leaves the level as it is, jeep and all.
    explicit BusyLevel(int guns) {
        engine::set_log_echo(false);
        auto systems = engine::internals(world);
        systems.add_system(&engine::input());
        systems.add_system(&engine::ui_system());
        systems.add_system(&engine::physics_system(world));
        engine::prefs().set_int("armour_selected", -1);
        game::GameManager::level_no = 3;
        world.scenes().load_build_list();
        world.scenes().load_now("1");
        world.step_frame(kFrame);
        world.find_script<game::game_starter>()->start_the_game();
        world.step_frame(kFrame);
        // A clock that does not run out during the measurement.
        world.find_script<game::time_controller>()->add_time(1e6f);
        if (guns > 0)
            engine::instantiate(engine::TemplateRef{"enemy_vehicle"}, {25, 0, 70},
                                glm::quat(1, 0, 0, 0));
        for (int i = 0; i < guns; ++i) {
            const float a =
                0.6f * static_cast<float>(i - guns / 2) / static_cast<float>(guns) * 3.14159f;
            const float d = 40.0f + 2.0f * static_cast<float>(i);
            auto* n = world.create_node("Soldier gun " + std::to_string(i));
            n->transform().set_position({d * std::sin(a), 1.4f, d * std::cos(a)});
            auto* gun = n->add_script<game::enemy_weapon_controller>();
            gun->bullet.name = "enemy_bullet";
            gun->fire_rate = 0.6f;
            gun->min_distance = 500;
        }
        // Warm up until every weapon fires and projectiles fill the air; the player outlives it.
        for (int i = 0; i < 600; ++i) {
            if (auto* h = world.find_script<game::player_damage_controller>())
                h->overall_damage = -1e9f;
            world.step_frame(kFrame);
        }
    }
    ~BusyLevel() { game::GameManager::level_no = 0; }
    int projectiles() const {
        int n = 0;
        for (engine::SceneNode* r : world.roots())
            n += r->name() == "EnemyBullet" || r->name() == "EnemyRocket";
        return n;
    }
    engine::World world;
};

}  // namespace

static void BM_BusyLevelHeadlessFrame(benchmark::State& state) {
    BusyLevel level(static_cast<int>(state.range(0)));
    for (auto _ : state) level.world.step_frame(kFrame);
    state.counters["projectiles_in_flight"] = level.projectiles();
    state.counters["nodes"] = static_cast<double>(level.world.node_count());
    state.counters["playing"] = level.world.find_script<game::InGameGUI>()->Mode == 0;
}
BENCHMARK(BM_BusyLevelHeadlessFrame)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

// Ten seconds of game time per iteration; the rate counter is game seconds per wall second.
static void BM_BusyLevelGameSpeed(benchmark::State& state) {
    BusyLevel level(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (int i = 0; i < 600; ++i) level.world.step_frame(kFrame);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(
        10.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BusyLevelGameSpeed)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);
