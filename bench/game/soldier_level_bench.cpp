// One headless frame of level 10 of the level scene with 20 live soldiers firing at the
// player (and its own four, for comparison), and the headless speed of that level in game
// seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/player_damage_controller.h"
#include "game/level/GameManager.h"
#include "game/level/game_starter.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct BusyLevel {
    explicit BusyLevel(int soldiers) {
        engine::set_log_echo(false);
        engine::set_prefs(&store);
        auto systems = engine::internals(world);
        systems.add_system(&engine::input());
        systems.add_system(&engine::ui_system());
        systems.add_system(&engine::physics_system(world));
        world.scenes().load_build_list();
        game::GameManager::level_no = 10;
        world.scenes().load_now("1");
        world.step_frame(kFrame);
        world.find_script<game::game_starter>()->start_the_game();
        // Twenty soldiers in a ring 40 to 60 m ahead, alarmed.
        for (int i = static_cast<int>(world.find_all_with_tag("enemy_soldier").size());
             i < soldiers; ++i) {
            const float a = -0.6f + 1.2f * static_cast<float>(i) / static_cast<float>(soldiers);
            const glm::vec3 at{std::sin(a) * (40.0f + i), 0, std::cos(a) * (40.0f + i)};
            engine::instantiate(engine::TemplateRef{"soldier"}, at, glm::quat(1, 0, 0, 0));
        }
        world.step_frame(kFrame);
        for (auto* s : world.find_scripts<game::enemy_controller>()) s->start_shooting();
        world.step_frame(kFrame);
        // Armour beyond measure, so the level stays in play for the whole run.
        if (auto* health = world.find_script<game::player_damage_controller>())
            health->overall_damage = -1e9f;
    }
    ~BusyLevel() { engine::set_prefs(nullptr); }
    engine::PrefStore store;
    engine::World world;
};

}  // namespace

static void BM_LevelWithTwentyFiringSoldiersFrame(benchmark::State& state) {
    BusyLevel level(static_cast<int>(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    const double game_start = level.world.time().time();
    for (auto _ : state) level.world.step_frame(kFrame);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["game_s_per_wall_s"] = (level.world.time().time() - game_start) / wall;
    state.counters["soldiers"] =
        static_cast<double>(level.world.find_all_with_tag("enemy_soldier").size());
}
BENCHMARK(BM_LevelWithTwentyFiringSoldiersFrame)->Arg(0)->Arg(20);
