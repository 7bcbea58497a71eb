/*
 * Picks and builds the environment for a level, holds the game frozen behind the briefing, then
 * releases it. Creation chooses the mode and level, clones the environment and, outside battle
 * mode, fills it with soldiers; enabling stops time, and start fills in the briefing texts from
 * the level definition. Play begins in start_the_game, which battle mode calls by itself at the
 * end of start-up. The chosen level is shared through GameManager::level_no, and the controller's
 * Mode goes from -1 to 0 at release.
 */
#include "game/level/game_starter.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/saturating.h"
#include "game/core/script_support.h"
#include "game/golden/guided_golden_shot_AI.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/level/array_start_pos.h"
#include "game/level/level_support.h"
#include "game/progress/game_data.h"
#include "game/promo/Get_Data_From_Server.h"

namespace game {

namespace {

// Looked up afresh on each call; the result is null when the tagged node or its script is absent,
// so callers test it.
InGameGUI* level_controller() {
    engine::SceneNode* gui = tagged(tags::ingamegui);
    return gui ? gui->get_script<InGameGUI>() : nullptr;
}

// Clones an environment at its placement node and returns its level definition.
array_start_pos* build_environment(const engine::TemplateRef& env, const engine::NodeRef& at) {
    // Without a placement node the clone stands at the world origin, unrotated. The result is null
    // for an empty template, a failed clone or a clone whose root carries no level definition.
    if (!env) return nullptr;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    if (engine::SceneNode* place = at.get()) {
        position = place->transform().position();
        rotation = place->transform().rotation();
    }
    engine::SceneNode* clone = engine::instantiate(env, position, rotation);
    return clone ? clone->get_script<array_start_pos>() : nullptr;
}

}  // namespace

void game_starter::on_create() {
    engine::SceneNode* services = tagged(tags::ads_obj);
    GameManager::level_start_count = saturating_add(GameManager::level_start_count, 1);
    // The count is raised before this test, so starting from zero the second, fourth and sixth
    // level starts ask for more images.
    if (GameManager::level_start_count % 2 == 0 && services)
        if (auto* fetcher = services->get_script<Get_Data_From_Server>())
            fetcher->check_more_inst_images();
    // With this flag set no environment is cloned and game_mode keeps its field value; on_start
    // then looks for an environment already in the scene.
    if (play_it_is) return;

    game_mode = game_data::Instance()->gameMode;
    if (game_mode == 1) {
        // Both ends of the range are included, so three environments give 0, 1 or 2. An empty list
        // gives the range 0 to -1, and the bounds test below keeps that result from being used as
        // an index.
        const int a = engine::random().range_int(0, static_cast<int>(battle_env_array.size()) - 1);
        level_no = a;
        if (a >= 0 && a < static_cast<int>(battle_env_array.size())) {
            const engine::NodeRef at =
                a < static_cast<int>(env_array_pos.size()) ? env_array_pos[a] : engine::NodeRef();
            pos_script = build_environment(battle_env_array[a], at);
        }
        // Zero marks a battle for the later checks on the shared number: the level 1 voice rule
        // and the ad request for levels above 1 both pass it by. Returning here also means no
        // soldiers are placed.
        GameManager::level_no = 0;
        return;
    }

    level_no = GameManager::level_no;
    // Levels count from 1, so entry 0 of env_array is never built. With 21 entries, levels 1 to 20
    // are valid, and 21 or a negative number falls back to 1.
    if (level_no == 0) level_no = 1;
    if (level_no >= static_cast<int>(env_array.size()) || level_no < 0) {
        engine::log_info("level number is greater than what we have made");
        level_no = 1;
    }
    GameManager::level_no = level_no;
    // Tested again because the fallback level 1 is itself out of range when the list has fewer
    // than two entries; nothing is built then.
    if (level_no < static_cast<int>(env_array.size())) {
        const engine::NodeRef at = level_no < static_cast<int>(env_array_pos.size())
                                       ? env_array_pos[level_no]
                                       : engine::NodeRef();
        pos_script = build_environment(env_array[level_no], at);
    }
    place_soldiers();
}

// Each value in level_elements is an index into enemy_templates, and soldiers take the placement
// points in order. Needs pos_script to be set first.
void game_starter::place_soldiers() {
    array_start_pos* def = pos_script.get();
    if (!def) return;
    const int kinds = static_cast<int>(enemy_templates.size());
    size_t slot = 0;
    for (int entry : def->level_elements) {
        // An invalid entry is skipped without using up a point: with three kinds, the list 0, -1,
        // 2 puts kind 0 at point 0 and kind 2 at point 1.
        if (entry < 0 || entry >= kinds) continue;
        if (slot >= def->array_enemy_pos.size()) {
            engine::log_warning("game_starter: more soldiers than placement points");
            break;
        }
        glm::vec3 position{0};
        if (engine::SceneNode* point = def->array_enemy_pos[slot].get())
            position = point->transform().position();
        engine::SceneNode* soldier =
            engine::instantiate(enemy_templates[entry], position, glm::quat(1, 0, 0, 0));
        // Only kind 0 is told its point index, which counts placed entries rather than list
        // positions.
        if (soldier && entry == 0)
            engine::world().send(soldier, msg::my_spawn_id, static_cast<int>(slot));
        slot += 1;
    }
}

void game_starter::on_enable() {
    InGameGUI* gui = level_controller();
    enable_scripts(tagged(tags::AI_Manager), scripts::guided_golden_shot_AI, true);
    if (gui) gui->Mode = -1;
    // Time is frozen on the first enable only; a later enable does not stop the clock again.
    if (!once_called) {
        once_called = true;
        engine::game_time().set_time_scale(0);
    }
}

void game_starter::on_start() {
    InGameGUI* gui = level_controller();
    if (gui) gui->Mode = -1;
    if (game_mode == 1)
        if (engine::SceneNode* player = tagged(tags::Player)) player->set_active(true);
    level::show_text(level_show_text, std::to_string(level_no));
    if (!pos_script)
        if (engine::SceneNode* env = tagged(tags::env))
            pos_script = env->get_script<array_start_pos>();  // a hand-placed environment
    if (const array_start_pos* def = pos_script.get()) {
        level::show_text(require_score_text, std::to_string(def->require_score));
        level::show_text(save_bullets_text, std::to_string(def->save_bullets));
        level::show_text(more_then_rings_text, std::to_string(def->more_than_rings));
        level::show_text(more_then_ring_no_text, std::to_string(def->more_than_value));
        level::show_text(remaining_time, level::plain_number(def->star_time));
    }
    if (tagged(tags::interactive_sound)) {
        const bool draw = engine::random().range_int(0, 1) == 1;
        // Level 1 always gets the voice line, other levels about half the time.
        if (draw || GameManager::level_no == 1) send_voice(msg::play_kill_them_all);
    }
    if (GameManager::level_no > 1 && gui) {
        gui->show_ad_without_date_checker("");
        gui->Show_Banner();
    }
    // A battle waits for no button: this undoes the freeze and the briefing Mode set above.
    if (game_mode == 1) start_the_game();
}

void game_starter::start_the_game() {
    // A repeated call must do nothing, or the static round count would rise twice and the bot
    // would be started again.
    if (is_game_started) return;
    is_game_started = true;
    engine::game_time().set_time_scale(1);
    set_active(time_controller_go, true);

    InGameGUI* gui = level_controller();
    if (gui) {
        gui->Mode = 0;
        gui->Hide_Banner();
    }
    if (game_mode == 1) {
        set_active(tap_start_battle_panel, false);
        set_active(Battle_panel, true);
        InGameGUI::remain_round = saturating_add(InGameGUI::remain_round, 1);
        engine::SceneNode* bot = tagged(tags::AI_Manager);
        if (auto* ai = bot ? bot->get_script<guided_golden_shot_AI>() : nullptr)
            ai->start_your_behaviour();
    } else {
        if (engine::SceneNode* tutorial = tagged(tags::tut_manager))
            engine::world().send(tutorial, msg::custom_start);
        // Outside battle mode, firing permission is left to this task on the controller instead of
        // being granted here.
        if (gui) gui->start_task(&InGameGUI::permit_to_fire);
    }
    set_active(start_panel, false);
    set_active(ingame_panel, game_mode != 1);
    // Shown until the stored tutorial value is 1.
    if (engine::prefs().get(keys::tutorial) != 1) set_active(add_bullets, true);
    set_enabled(false);
}

void game_starter::objs_to_disable() {
    for (const engine::NodeRef& n : objs_disable) set_active(n, false);
}

}  // namespace game

using game::game_starter;
ENGINE_REGISTER(game_starter, engine::NodeScript) {
    r.field("env_array", &game_starter::env_array);
    r.field("env_array_pos", &game_starter::env_array_pos);
    r.field("battle_env_array", &game_starter::battle_env_array);
    r.field("enemy_templates", &game_starter::enemy_templates);
    r.field("start_panel", &game_starter::start_panel);
    r.field("ingame_panel", &game_starter::ingame_panel);
    r.field("tap_start_battle_panel", &game_starter::tap_start_battle_panel);
    r.field("Battle_panel", &game_starter::Battle_panel);
    r.field("time_controller_go", &game_starter::time_controller_go);
    r.field("add_bullets", &game_starter::add_bullets);
    r.field("level_show_text", &game_starter::level_show_text);
    r.field("require_score_text", &game_starter::require_score_text);
    r.field("save_bullets_text", &game_starter::save_bullets_text);
    r.field("more_then_rings_text", &game_starter::more_then_rings_text);
    r.field("more_then_ring_no_text", &game_starter::more_then_ring_no_text);
    r.field("remaining_time", &game_starter::remaining_time);
    r.field("objs_disable", &game_starter::objs_disable);
    r.field("play_it_is", &game_starter::play_it_is);
    r.field("level_no", &game_starter::level_no);
    r.field("game_mode", &game_starter::game_mode);
    r.field("is_game_started", &game_starter::is_game_started);
    r.field("once_called", &game_starter::once_called);
    r.field("pos_script", &game_starter::pos_script);
    // These two can be reached by name, so the strings must stay in step with whatever calls them
    // that way.
    r.method<&game_starter::start_the_game>("start_the_game");
    r.method<&game_starter::objs_to_disable>("objs_to_disable");
}
