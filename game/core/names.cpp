/*
 * Defines the message and method names that names.h declares, each built from its own identifier
 * so that the C++ name and the text cannot drift apart. The coin pack names sit in a table behind
 * a function, because they are chosen by number.
 */
#include "game/core/names.h"

#include <string>

namespace game::msg {

// The # turns the identifier into its text, so GAME_MESSAGE(fade_out) defines fade_out from
// "fade_out". Renaming one therefore changes the text that receivers must match. A const here is
// visible to other files only through its extern declaration in names.h, so a new name needs both.
#define GAME_MESSAGE(name) const MessageName name(#name)
GAME_MESSAGE(game_is_ended);
GAME_MESSAGE(player_dead);
GAME_MESSAGE(health_changes);
GAME_MESSAGE(check_again_remaining_targets);
GAME_MESSAGE(start_loading);
GAME_MESSAGE(start_loading_loaded);
GAME_MESSAGE(shoot_pressed);
GAME_MESSAGE(zoom_pressed);
GAME_MESSAGE(make_damage);
GAME_MESSAGE(use_medic_kit);
GAME_MESSAGE(UpdateWind);
GAME_MESSAGE(set_bullet_active);
GAME_MESSAGE(set_text);
GAME_MESSAGE(bullet_hit_score);
GAME_MESSAGE(set_final_target);
GAME_MESSAGE(set_final_gb);
GAME_MESSAGE(set_final_score);
GAME_MESSAGE(play_hit_sound);
GAME_MESSAGE(fade_out);
GAME_MESSAGE(start_backing);
GAME_MESSAGE(start_shooting);
GAME_MESSAGE(damage);
GAME_MESSAGE(die_with_air_strike);
GAME_MESSAGE(explode);
GAME_MESSAGE(my_spawn_id);
GAME_MESSAGE(change_health);
GAME_MESSAGE(show_explosion);
GAME_MESSAGE(Active);
GAME_MESSAGE(custom_start);
GAME_MESSAGE(get_enemy_obj);
GAME_MESSAGE(Click);
GAME_MESSAGE(set_prev_panel);
GAME_MESSAGE(prev_panel_rec);
GAME_MESSAGE(activate_stars);
GAME_MESSAGE(sprite_swap);
GAME_MESSAGE(sprite_swap2);
GAME_MESSAGE(show_total_coins);
GAME_MESSAGE(buy_remove_ads);
GAME_MESSAGE(get_callback_gameobject);
GAME_MESSAGE(coins_increased);
GAME_MESSAGE(play_fire_sound);
GAME_MESSAGE(start_moving);
GAME_MESSAGE(play_moving_sound);
GAME_MESSAGE(play_dont_waste_bullet);
GAME_MESSAGE(play_kill_them_all);
GAME_MESSAGE(play_request_air_support);
GAME_MESSAGE(play_golden_shot);
GAME_MESSAGE(play_bottle_smash);
GAME_MESSAGE(play_mission_accomplished);
GAME_MESSAGE(play_generic_mission_fail);
GAME_MESSAGE(mission_complete);
GAME_MESSAGE(play_you_spotted);
GAME_MESSAGE(play_tick_at_final);
// Enemy fire, player health, support items and launcher weapons.
GAME_MESSAGE(play_under_heavy_fire);
GAME_MESSAGE(play_player_killed_sound);
GAME_MESSAGE(damage_is);
#undef GAME_MESSAGE

const MessageName& buy_cash_pack(int n) {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const MessageName packs[6] = {
        MessageName("buy_cash_pack_1"), MessageName("buy_cash_pack_2"),
        MessageName("buy_cash_pack_3"), MessageName("buy_cash_pack_4"),
        MessageName("buy_cash_pack_5"), MessageName("buy_cash_pack_6")};
    // Numbers outside 1 to 6 take the nearest pack: 0 gives pack 1 and 9 gives pack 6.
    if (n < 1) n = 1;
    if (n > 6) n = 6;
    return packs[n - 1];
}

}  // namespace game::msg

namespace game::methods {

// Spells out engine:: because this namespace has no using declaration for MessageName.
#define GAME_METHOD(name) const engine::MessageName name(#name)
GAME_METHOD(Check_For_Release);
GAME_METHOD(CanShowAds);
GAME_METHOD(IsBannerOnScreen);
#undef GAME_METHOD

}  // namespace game::methods
