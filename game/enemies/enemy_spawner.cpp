/*
 * Runs the waves as a small state machine, one step per frame. It waits until few enough soldiers
 * live, picks a wave size, clones one soldier per frame and then closes the wave. When
 * current_wave reaches max_waves, waves_completed is set and nothing more is cloned. Start-up
 * collects the spawn points and decides whether soldiers can be cloned at all.
 */
#include "game/enemies/enemy_spawner.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/rocket_allowance.h"
#include "game/core/saturating.h"
#include "game/enemies/soldier_support.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/level/array_start_pos.h"

namespace game {

namespace {
constexpr int kSmallestWave = 3;
constexpr int kFirstCountedFrame = 5;  // the first four frames after start are skipped
}  // namespace

void enemy_spawner::on_create() {
    // Level 0 counts as level 1.
    level_no = GameManager::level_no == 0 ? 1 : GameManager::level_no;
    engine::PrefStore& store = engine::prefs();
    if (!store.has_key(kSavedMissiles)) store.set_int(kSavedMissiles, 0);
    if (engine::SceneNode* gui = engine::world().find_with_tag(tags::ingamegui))
        gui_script = gui->get_script<InGameGUI>();
    else
        engine::log_info("enemy spawner::: issue in finding ingamegui script");
    // max_rockets is static, so the sum is shared by all spawners; the saturating add stops at the
    // limit instead of wrapping round.
    max_rockets = saturating_add(max_rockets, store.get_int(kSavedMissiles, 0));
}

void enemy_spawner::on_start() {
    waves_completed = false;
    can_gen_enemies = false;
    start_positions_script = nullptr;
    if (engine::SceneNode* env = engine::world().find_with_tag(tags::env))
        start_positions_script = env->get_script<array_start_pos>();
    const array_start_pos* points = start_positions_script.get();
    max_start_pos = points ? static_cast<int>(points->array_enemy_pos.size()) : 0;
    current_wave = 0;

    if (points)
        for (int i = 0; i < max_start_pos; ++i)
            if (!points->array_enemy_pos[i].get())
                soldiers::warn(*points, "array_enemy_pos[" + std::to_string(i) + "]",
                               "no spawn point; a wave soldier due there is skipped");
    soldier_usable_ = soldiers::template_exists(*this, "soldier", soldier);
    if (soldier_usable_ && max_waves > 0 && max_start_pos == 0) {
        soldiers::warn(*this, "array_enemy_pos",
                       "the level has no spawn points; waves are skipped");
        // The waves are still counted through to the end, so waves_completed is reached even
        // though nobody is cloned.
        soldier_usable_ = false;
    }
}

void enemy_spawner::on_update() {
    if (current_wave >= max_waves) {
        waves_completed = true;
        return;
    }
    if (!can_gen_enemies) {
        // The counter is not reset between waves, so the frames are skipped only before the first
        // one.
        counter += 1;
        if (counter < kFirstCountedFrame) return;
        const auto live = engine::world().find_all_with_tag(tags::enemy_soldier).size();
        // Dead soldiers have already changed their tag and do not count. With min_enemies at 2,
        // the wave waits while 3 or more live.
        if (static_cast<int>(live) > min_enemies) return;
        // The upper bound is left out: a max_of_wave of 6 gives waves of 3, 4 or 5.
        number_to_generate = engine::random().range_int_exclusive(kSmallestWave, max_of_wave);
        start_rand = 0;
        can_gen_enemies = true;
        return;
    }
    // Closing a wave takes a frame of its own. A wave of 3 uses one frame to choose the size,
    // three to clone and one to close.
    if (number_to_generate <= 0) {
        can_gen_enemies = false;
        current_wave += 1;
        return;
    }
    clone_next();
    // Counted down even when clone_next made nobody, so a missing spawn point cannot hold up the
    // wave.
    number_to_generate -= 1;
    start_rand += 1;
    // Points are used in order and then from the start again: with 4 points, a wave of 6 uses 0,
    // 1, 2, 3, 0, 1.
    if (start_rand >= max_start_pos) start_rand = 0;
}

void enemy_spawner::clone_next() {
    // A wave whose soldier cannot be made passes with nobody cloned (warned at start).
    if (!soldier_usable_) return;
    const array_start_pos* points = start_positions_script.get();
    // Checks the list's present size, because max_start_pos was recorded at start.
    if (!points || start_rand >= static_cast<int>(points->array_enemy_pos.size())) return;
    const engine::SceneNode* point = points->array_enemy_pos[start_rand].get();
    if (!point) return;
    // The soldier receives the index of its spawn point as its id.
    if (engine::SceneNode* clone =
            engine::instantiate(soldier, point->transform().position(), glm::quat(1, 0, 0, 0)))
        engine::world().send(clone, msg::my_spawn_id, start_rand);
}

}  // namespace game

using game::enemy_spawner;
ENGINE_REGISTER(enemy_spawner, engine::NodeScript) {
    // Registered as a static value because it belongs to the class, not to one spawner.
    r.static_value("max_rockets", &enemy_spawner::max_rockets);
    r.field("number_of_waves", &enemy_spawner::number_of_waves);
    r.field("soldier", &enemy_spawner::soldier);
    r.field("min_enemies", &enemy_spawner::min_enemies);
    r.field("start_positions_script", &enemy_spawner::start_positions_script);
    r.field("counter", &enemy_spawner::counter);
    r.field("can_gen_enemies", &enemy_spawner::can_gen_enemies);
    r.field("number_to_generate", &enemy_spawner::number_to_generate);
    r.field("start_rand", &enemy_spawner::start_rand);
    r.field("max_start_pos", &enemy_spawner::max_start_pos);
    r.field("waves_completed", &enemy_spawner::waves_completed);
    r.field("current_wave", &enemy_spawner::current_wave);
    r.field("max_waves", &enemy_spawner::max_waves);
    r.field("level_no", &enemy_spawner::level_no);
    r.field("max_number_of_waves", &enemy_spawner::max_number_of_waves);
    r.field("max_of_wave", &enemy_spawner::max_of_wave);
    r.field("gui_script", &enemy_spawner::gui_script);
}
