/*
 * Gives the game one shared record of both battle sides, reached through Singleton, and keeps the
 * selected weapon number in the preferences instead of a field. The identity form writes the
 * player's name, continent and rank here; the match panel reads the name and image and adds the
 * opponent's. Both use Instance's result without a null check, so it has to yield an object
 * whenever they run.
 */
#include "game/progress/game_data.h"

#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/progress/singleton.h"

namespace game {

game_data* game_data::Instance() {
    return Singleton<game_data>::mInstance();
}
void game_data::set_Instance(engine::NodeScript* object) {
    Singleton<game_data>::set_mInstance(object);
}

int game_data::get_ist_weapon_no() {
    auto& p = engine::prefs();
    // Reading also writes: the first call without a stored choice saves weapon 1, so the key
    // exists from then on.
    if (!p.has(keys::weapon_sel_1)) p.set(keys::weapon_sel_1, 1);
    return p.get(keys::weapon_sel_1);
}

void game_data::set_ist_weapon_no(int n) {
    // The number is stored as given; the caller keeps it in range.
    engine::prefs().set(keys::weapon_sel_1, n);
}

}  // namespace game

using game::game_data;
ENGINE_REGISTER(game_data, engine::NodeScript) {
    r.field("mPlayer_name", &game_data::mPlayer_name);
    r.field("mplayer_continent", &game_data::mplayer_continent);
    r.field("mplayer_image", &game_data::mplayer_image);
    r.field("mplayer_rank", &game_data::mplayer_rank);
    r.field("oPlayer_name", &game_data::oPlayer_name);
    r.field("oplayer_continent", &game_data::oplayer_continent);
    r.field("oplayer_image", &game_data::oplayer_image);
    r.field("oplayer_rank", &game_data::oplayer_rank);
    r.field("ist_clip_size", &game_data::ist_clip_size);
    r.field("ist_damage", &game_data::ist_damage);
    r.field("zoom", &game_data::zoom);
    r.field("gameMode", &game_data::gameMode);
    r.method<&game_data::get_ist_weapon_no>("get_ist_weapon_no");
    r.method<&game_data::set_ist_weapon_no>("set_ist_weapon_no");
    r.method<&game_data::get_gameMode>("get_gameMode");
    r.method<&game_data::set_gameMode>("set_gameMode");
    r.method<&game_data::set_mplayer_name>("set_mplayer_name");
    r.method<&game_data::set_mplayer_continent>("set_mplayer_continent");
    r.method<&game_data::set_mplayer_rank>("set_mplayer_rank");
    r.method<&game_data::set_oplayer_name>("set_oplayer_name");
    r.method<&game_data::set_oplayer_continent>("set_oplayer_continent");
    r.method<&game_data::set_oplayer_rank>("set_oplayer_rank");
}
