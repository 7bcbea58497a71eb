// The busiest level as a player meets it, headless: level 10 with its waves kept at about
// twenty live soldiers, all firing, and the player shooting once a second through the Shoot
// button, beside an empty level 1 in the same run. "speed" is game seconds per wall second;
// "of_level_1" is the busy level's speed as a share of the empty level's.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/player_damage_controller.h"
#include "game/level/GameManager.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct PlayedLevel {
    PlayedLevel(int level, bool busy) : busy_(busy) {
        engine::set_log_echo(false);
        engine::set_prefs(&store);
        auto systems = engine::internals(world);
        systems.add_system(&engine::input());
        systems.add_system(&engine::ui_system());
        systems.add_system(&engine::physics_system(world));
        world.scenes().load_build_list();
        game::GameManager::level_no = level;
        world.scenes().load_now("1");
        world.step_frame(kFrame);
        world.step_frame(kFrame);
        press("Canvas/Briefing/Panel/Start");
        if (!busy) return;
        if (auto* spawner = world.find_script<game::enemy_spawner>()) {
            spawner->min_enemies = 18;
            spawner->max_waves = 1000;
            spawner->max_of_wave = 6;
        }
        // Armour beyond measure, so the level stays in play for the whole run.
        if (auto* health = world.find_script<game::player_damage_controller>())
            health->overall_damage = -1e9f;
    }
    ~PlayedLevel() { engine::set_prefs(nullptr); }

    void press(const char* path) {
        if (engine::SceneNode* n = world.find_path(path))
            if (auto* button = n->get_script<engine::Button>()) button->press();
    }
    // One second of play: the player fires once, every soldier is told to shoot.
    void play_second() {
        for (int i = 0; i < 60; ++i) world.step_frame(kFrame);
        if (!busy_) return;
        press("Canvas/HUD/Shoot");
        for (auto* s : world.find_scripts<game::enemy_controller>()) s->start_shooting();
    }

    engine::PrefStore store;
    engine::World world;
    bool busy_;
};

double speed_of(int level, bool busy, benchmark::State& state, double* soldiers) {
    PlayedLevel played(level, busy);
    for (int warm = 0; warm < 5; ++warm) played.play_second();
    double game = 0, wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        played.play_second();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        game += 1.0;
    }
    if (soldiers)
        *soldiers = static_cast<double>(played.world.find_all_with_tag("enemy_soldier").size());
    return wall > 0 ? game / wall : 0;
}

double empty_level_speed = 0;

void BM_EmptyLevel1(benchmark::State& state) {
    empty_level_speed = speed_of(1, false, state, nullptr);
    state.counters["speed"] = empty_level_speed;
}
BENCHMARK(BM_EmptyLevel1)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_BusyLevel10(benchmark::State& state) {
    double soldiers = 0;
    const double speed = speed_of(10, true, state, &soldiers);
    state.counters["speed"] = speed;
    state.counters["soldiers"] = soldiers;
    if (empty_level_speed > 0) state.counters["of_level_1"] = speed / empty_level_speed;
}
BENCHMARK(BM_BusyLevel10)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
