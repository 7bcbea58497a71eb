/*
 * Turns the ways a level can end into one decision. Each entry point writes is_game_status and
 * then calls call_game_end, which acts on the first call only; InGameGUI does the same from
 * outside. In battle mode game_end_called is itself the signal, polled by the turn manager, while
 * other modes get a delayed message.
 */
#include "game/level/GameManager.h"

#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/progress/game_data.h"

namespace game {

void GameManager::on_create() {
    // The flag is static and would otherwise carry over from the previous level.
    waves_completed = false;
}

void GameManager::player_dead() {
    is_game_status = false;
    call_game_end();
}

void GameManager::game_lost_called() {
    is_game_status = false;
    call_game_end();
}

void GameManager::game_win_called() {
    is_game_status = true;
    call_game_end();
}

void GameManager::battle_end_called() {
    // A finished battle counts as won here, which is what lets its voice line play.
    is_game_status = true;
    call_game_end();
}

void GameManager::call_game_end() {
    if (game_end_called) return;
    game_end_called = true;
    if (game_data::Instance()->gameMode == 1) {
        // A battle's own turn flow takes over; only a win is announced here.
        if (is_game_status) send_voice(msg::mission_complete);
        // Leaving here means that no game_is_ended message follows in a battle.
        return;
    }
    invoke(calls::send_msg_for_game_end, 1.5);
    send_voice(is_game_status ? msg::play_mission_accomplished : msg::play_generic_mission_fail);
}

void GameManager::send_msg_for_game_end() {
    // The status is read now, not when the call was scheduled. The message goes to this node,
    // where InGameGUI sits too.
    engine::world().send(&node(), msg::game_is_ended, is_game_status);
}

}  // namespace game

using game::GameManager;
ENGINE_REGISTER(GameManager, engine::NodeScript) {
    r.static_value("level_no", &GameManager::level_no);
    r.static_value("level_start_count", &GameManager::level_start_count);
    r.static_value("waves_completed", &GameManager::waves_completed);
    r.field("game_end_called", &GameManager::game_end_called);
    r.field("is_game_status", &GameManager::is_game_status);
    r.method<&GameManager::player_dead>("player_dead");
    r.method<&GameManager::game_lost_called>("game_lost_called");
    r.method<&GameManager::game_win_called>("game_win_called");
    r.method<&GameManager::battle_end_called>("battle_end_called");
    r.method<&GameManager::call_game_end>("call_game_end");
    r.method<&GameManager::send_msg_for_game_end>("send_msg_for_game_end");
    r.method<&GameManager::is_game_ended>("is_game_ended");
}
