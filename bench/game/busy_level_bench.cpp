// The busiest level as a player meets it, headless: level 10 with its waves kept at about
// twenty live soldiers, all firing, and the player shooting once a second through the Shoot
// button, beside an empty level 1 in the same run. "speed" is game seconds per wall second;
// "of_level_1" is the busy level's speed as a share of an empty level 1's played just before
// it. Each is the median of a few runs (tools/bench/bench_table.py reads the medians).
//
// BM_BusyLevel10Split plays the same busy level with the World's frame profile on and gives
// a frame's wall time by part, in microseconds: physics (scripts' physics-step hooks and the
// physics steps with their contact events), animation (every-frame hooks of the clip players
// and animators), scripts (every other script's every-frame hooks), ui (touch routing and the
// every-frame hooks of scripts on widget nodes), tasks (step tasks and delayed calls), late
// and end (the systems' late and end steps, removals) and outside (the bench's once-a-second
// commands and the frame's own bookkeeping). tools/bench/plot_frame_split.py draws it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/frame_profile.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/player_damage_controller.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"

namespace {

constexpr double kFrame = 1.0 / 60;
// Seconds of play per run, all of them in play (the level ends some 40 s in); the runs are
// repeated and their median kept, against a shared machine's noise.
constexpr int kSeconds = 30;
constexpr int kRuns = 5;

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

// Wall seconds of one second of play.
double wall_of_second(PlayedLevel& played) {
    const auto start = std::chrono::steady_clock::now();
    played.play_second();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double speed_of(int level, bool busy, benchmark::State& state, double* soldiers) {
    PlayedLevel played(level, busy);
    for (int warm = 0; warm < 5; ++warm) played.play_second();
    double game = 0, wall = 0;
    for (auto _ : state) {
        wall += wall_of_second(played);
        game += 1.0;
    }
    if (soldiers)
        *soldiers = static_cast<double>(played.world.find_all_with_tag("enemy_soldier").size());
    if (auto* gui = played.world.find_script<game::InGameGUI>())
        state.counters["playing"] = gui->Mode == 0;
    return wall > 0 ? game / wall : 0;
}

// The empty level's speed, played outside the timed loop right before a busy run, so that
// the share compares two runs under the same load of a shared machine.
double empty_level_speed_now() {
    PlayedLevel played(1, false);
    for (int warm = 0; warm < 5; ++warm) played.play_second();
    double wall = 0;
    for (int i = 0; i < kSeconds; ++i) wall += wall_of_second(played);
    return wall > 0 ? kSeconds / wall : 0;
}

void BM_EmptyLevel1(benchmark::State& state) {
    state.counters["speed"] = speed_of(1, false, state, nullptr);
}
BENCHMARK(BM_EmptyLevel1)->Unit(benchmark::kMillisecond)->Iterations(kSeconds)->Repetitions(kRuns);

void BM_BusyLevel10(benchmark::State& state) {
    const double level_1 = empty_level_speed_now();
    double soldiers = 0;
    const double speed = speed_of(10, true, state, &soldiers);
    state.counters["speed"] = speed;
    state.counters["soldiers"] = soldiers;
    if (level_1 > 0) state.counters["of_level_1"] = speed / level_1;
}
BENCHMARK(BM_BusyLevel10)->Unit(benchmark::kMillisecond)->Iterations(kSeconds)->Repetitions(kRuns);

enum Group { kScripts, kAnimation, kUi };

int group_of(const engine::NodeScript& s) {
    const engine::TypeInfo& type = s.type();
    if (type.is_a(engine::Animation::static_type()) || type.is_a(engine::Animator::static_type()))
        return kAnimation;
    return s.node().get_script<engine::Rect>() ? kUi : kScripts;
}

void BM_BusyLevel10Split(benchmark::State& state) {
    PlayedLevel played(10, true);
    for (int warm = 0; warm < 5; ++warm) played.play_second();
    engine::FrameProfile profile;
    profile.group_of = group_of;
    engine::internals(played.world).set_frame_profile(&profile);
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        played.play_second();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    engine::internals(played.world).set_frame_profile(nullptr);
    using P = engine::FrameProfile;
    const double frames = static_cast<double>(profile.frames);
    if (frames == 0) return;
    const auto us = [&](double seconds) { return seconds * 1e6 / frames; };
    state.counters["frame_us"] = us(wall);
    state.counters["physics_us"] =
        us(profile.seconds[P::kPhysicsHooks] + profile.seconds[P::kPhysicsStep]);
    state.counters["physics_step_us"] = us(profile.seconds[P::kPhysicsStep]);
    state.counters["animation_us"] = us(profile.update_seconds[kAnimation]);
    state.counters["scripts_us"] = us(profile.update_seconds[kScripts]);
    state.counters["ui_us"] = us(profile.seconds[P::kInput] + profile.update_seconds[kUi]);
    state.counters["tasks_us"] = us(profile.seconds[P::kTasks]);
    state.counters["late_end_us"] = us(profile.seconds[P::kLate] + profile.seconds[P::kEnd]);
    state.counters["outside_us"] = us(wall - profile.total());
}
BENCHMARK(BM_BusyLevel10Split)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSeconds)
    ->Repetitions(kRuns);

}  // namespace
