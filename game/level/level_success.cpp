/*
 * Turns the results of a won level into a filled panel, an animated star count and a saved record.
 * set_game_values is the entry point: it writes the goal texts from the environment's definition,
 * activates a tick for each goal met and counts them in star_counter. It then starts
 * mark_the_ticks, which uses the same ticks and counter to fill the ticks in turn and light the
 * stars, and passes the count to set_stars, which stores it if it beats the saved one.
 */
#include "game/level/level_success.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/GameManager.h"
#include "game/level/array_start_pos.h"
#include "game/level/level_support.h"

namespace game {

using level::show_text;

void level_success::on_start() {
    level_no = GameManager::level_no;
    sound_player = tagged(tags::interactive_sound);
}

// The goals come from the array_start_pos on the node tagged env. Without that node or script
// their texts keep what they held, while coins, score and stars are still handled.
void level_success::set_game_values(bool is_score_reached, bool is_more_rings_reached,
                                    bool is_add_bullets_reached, bool is_time_saved,
                                    int total_score, int coins_earned) {
    if (engine::SceneNode* env = tagged(tags::env)) {
        if (const array_start_pos* def = env->get_script<array_start_pos>()) {
            show_text(score_req_text, std::to_string(def->require_score));
            show_text(miss_bullets_text, std::to_string(def->save_bullets));
            show_text(more_than_rings_text, std::to_string(def->more_than_rings));
            show_text(more_than_rings_no_text, std::to_string(def->more_than_value));
            show_text(remaining_time, level::clock_text(def->star_time));
        }
    }
    show_text(coins, std::to_string(coins_earned));
    show_text(total_scores, std::to_string(total_score));

    star_counter = 0;
    // Counts the star even when there is no tick at that index, so a short ticks list changes the
    // display but not the saved result.
    auto earn = [this](bool met, size_t tick) {
        if (!met) return;
        star_counter += 1;
        if (tick < ticks.size()) set_active(ticks[tick], true);
    };
    earn(is_score_reached, 0);
    earn(is_more_rings_reached, 2);
    earn(is_add_bullets_reached, 1);
    earn(is_time_saved, 3);
    start_task(&level_success::mark_the_ticks);
    set_stars(star_counter);
}

engine::Task level_success::mark_the_ticks() {
    co_await engine::wait_seconds(0.5);
    for (const engine::NodeRef& ref : ticks) {
        engine::SceneNode* tick = ref.get();
        if (!tick || !tick->active_in_hierarchy()) continue;
        engine::Image* fill = tick->get_script<engine::Image>();
        float amount = 0;
        if (fill) fill->fillAmount = 0;
        if (engine::SceneNode* voice = sound_player.get())
            engine::world().send(voice, msg::play_tick_at_final);
        while (amount < 1) {
            co_await engine::next_frame();
            // At 6 per second a fill takes about a sixth of a second: with 0.05 s frames it goes
            // 0.3, 0.6, 0.9, 1.
            amount =
                std::min(1.f, amount + 6.f * static_cast<float>(engine::game_time().delta_time()));
            if (fill) fill->fillAmount = amount;
        }
    }
    co_await engine::wait_seconds(0.1);
    // The count is raised to at least 0 before the cast, since a negative int would become a huge
    // size_t, and is capped by the stars present.
    const size_t lit = std::min(stars.size(), static_cast<size_t>(std::max(0, star_counter)));
    for (size_t i = 0; i < lit; ++i) set_active(stars[i], true);
    is_effect_completed = true;
    for (const engine::NodeRef& btn : btns_to_activate) set_active(btn, true);
}

void level_success::set_stars(int number_of_stars) {
    const int level = GameManager::level_no;
    const std::optional<size_t> index = level::star_index(level);
    if (!index) {
        engine::log_warning("level_success: level " + std::to_string(level) +
                            " has no place in the star strings; its stars are not kept");
        return;
    }
    // Level 57 uses index 7 of stars_value2, and level 100 uses index 50 of the same string.
    const size_t at = *index;
    const char* key = level::star_key(level);
    auto& prefs = engine::prefs();
    std::string digits = prefs.get_string(key);
    // A string that was never seeded (or came out short) is padded rather than overrun.
    if (digits.size() < level::kStarStringLength) digits.resize(level::kStarStringLength, '0');
    const int stored = digits[at] >= '0' && digits[at] <= '9' ? digits[at] - '0' : 0;
    // Only a better result is written: a stored 3 survives a replay with 2, and a stored 2 becomes
    // 3. A level has a single character, hence the cap at 9.
    if (stored < number_of_stars) {
        digits[at] = static_cast<char>('0' + std::min(9, number_of_stars));
        prefs.set_string(key, digits);
    }
}

}  // namespace game

using game::level_success;
ENGINE_REGISTER(level_success, engine::NodeScript) {
    r.field("ticks", &level_success::ticks);
    r.field("stars", &level_success::stars);
    r.field("btns_to_activate", &level_success::btns_to_activate);
    r.field("score_req_text", &level_success::score_req_text);
    r.field("miss_bullets_text", &level_success::miss_bullets_text);
    r.field("more_than_rings_text", &level_success::more_than_rings_text);
    r.field("more_than_rings_no_text", &level_success::more_than_rings_no_text);
    r.field("remaining_time", &level_success::remaining_time);
    r.field("coins", &level_success::coins);
    r.field("total_scores", &level_success::total_scores);
    r.field("star_counter", &level_success::star_counter);
    r.field("sound_player", &level_success::sound_player);
    r.field("level_no", &level_success::level_no);
    r.static_value("is_effect_completed", &level_success::is_effect_completed);
    r.method<&level_success::mark_the_ticks>("mark_the_ticks");
    r.method<&level_success::set_stars>("set_stars");
}
