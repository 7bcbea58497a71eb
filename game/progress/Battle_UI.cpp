/*
 * Runs the battle menu and its matchmaking as a small state machine. SetStatus performs the entry
 * action of a state and notes the time, while on_update decides when to leave it: Login,
 * Connected, MatchPlayer, Matched, InitData, LoadScene. The opponent is created here with a random
 * name after a random wait, and the network is only asked whether it is reachable. Buttons start,
 * cancel or retry the sequence by setting the status or by switching panels.
 */
#include "game/progress/Battle_UI.h"

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/service/reachability.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/progress/ShootingPlayer.h"
#include "game/progress/UI_Battle_MatchPlayerUI.h"
#include "game/progress/game_data.h"

namespace game {

namespace {
bool network_reachable() {
    return engine::service::reachability().online();
}
double now() {
    return engine::game_time().time();
}
}  // namespace

void Battle_UI::no_network() {
    set_active(disconnection_panel, true);
    engine::log_info(kNoNetwork);
}

void Battle_UI::show_match_panel() {
    if (UI_Battle_MatchPlayerUI* panel = battle_MatchUI_panel.get()) panel->node().set_active(true);
}

void Battle_UI::battle_btn_presssed() {
    game_data::Instance()->gameMode = 1;
    set_active(adv_panel, false);
    set_active(header_panel, false);
    // Offline, the status is left unchanged, so on_update does not start matching; retry comes
    // back through this method and tests the network again.
    if (!network_reachable()) {
        no_network();
        return;
    }
    SetStatus(BattleStatus::Login);
    click();
    for (const engine::NodeRef& n : objs_to_disable) set_active(n, false);
}

void Battle_UI::retry() {
    set_active(disconnection_panel, false);
    battle_btn_presssed();
}

void Battle_UI::back_to_home() {
    set_active(disconnection_panel, false);
    set_active(weapon_selection, false);
    set_active(main_menu_panel, true);
    set_active(header_panel, true);
}

void Battle_UI::click() {
    // The click sound player sits on the main camera's node, so without a main camera the press is
    // silent.
    if (engine::Camera* cam = engine::Camera::main())
        engine::world().send(&cam->node(), msg::Click);
}

void Battle_UI::open_lobby() {
    click();
    SetStatus(BattleStatus::Wait);
    set_active(main_menu_panel, false);
    set_active(identity_panel, true);
}

void Battle_UI::close_lobby() {
    click();
    SetStatus(BattleStatus::Wait);
    set_active(identity_panel, false);
    set_active(disconnection_panel, false);
    if (UI_Battle_MatchPlayerUI* panel = battle_MatchUI_panel.get())
        panel->node().set_active(false);
    set_active(main_menu_panel, true);
    set_active(header_panel, true);
    // Undoes the 1 set by battle_btn_presssed, so that leaving the lobby also leaves battle mode.
    game_data::Instance()->gameMode = 0;
}

void Battle_UI::cancelConnectButton_OnClick(engine::NodeRef /*button*/) {
    // on_update does nothing in Wait, so this is enough to stop the sequence from advancing.
    SetStatus(BattleStatus::Wait);
}

void Battle_UI::SetStatus(BattleStatus s) {
    // Every entry restarts the clock, even into the same state; the waits in MatchPlayer and
    // Matched are measured from this note.
    statusChangeTiemNote = static_cast<float>(now());
    UI_Battle_MatchPlayerUI* panel = battle_MatchUI_panel.get();
    switch (s) {
        case BattleStatus::MatchPlayer: {
            show_match_panel();
            if (panel) panel->Matching();
            // Drawn anew on each entry, so a retried search gets its own wait of 3 to 10 seconds.
            waitMatchTime = engine::random().range_float(3, 10);
            ShootingPlayer unused;
            unused.SetRandomName();
            if (panel) panel->SetMPlayerData(unused);
            break;
        }
        case BattleStatus::Matched: {
            ShootingPlayer opponent;
            opponent.SetRandomName();
            if (panel) {
                panel->SetOPlayerData(opponent);
                panel->Matched();
            } else {
                // With no panel to take the opponent's data, the name is stored directly so that
                // it is not lost.
                game_data::Instance()->set_oplayer_name(opponent.playerName);
            }
            break;
        }
        case BattleStatus::LoadScene:
            if (!node().active_self()) node().set_active(true);
            engine::world().scenes().load(scenes::level);
            break;
        default:
            break;
    }
    // Assigned last, so while the entry actions above run, status still holds the previous state.
    status = s;
}

void Battle_UI::set_status_number(int s) {
    // The number comes from callers by name, so it is checked before the cast; anything outside
    // Wait to LoadScene is ignored.
    if (s >= static_cast<int>(BattleStatus::Wait) && s <= static_cast<int>(BattleStatus::LoadScene))
        SetStatus(static_cast<BattleStatus>(s));
}

void Battle_UI::on_update() {
    switch (status) {
        case BattleStatus::Login:
            // Login and Connected each last until the next update and wait for nothing.
            SetStatus(BattleStatus::Connected);
            show_match_panel();
            break;
        case BattleStatus::Connected:
            SetStatus(BattleStatus::MatchPlayer);
            break;
        case BattleStatus::MatchPlayer:
            if (network_reachable()) {
                matchTime = static_cast<float>(now()) - statusChangeTiemNote;
                // With a wait of 4.5 seconds, an update at 4.6 enters Matched, and the panel still
                // receives the final time, cut to 4.
                if (matchTime >= waitMatchTime) SetStatus(BattleStatus::Matched);
                if (UI_Battle_MatchPlayerUI* panel = battle_MatchUI_panel.get())
                    panel->SetMatchTime(static_cast<int>(matchTime));
            } else {
                // Disconnected has no case here, so matching stays stopped until something sets
                // another status, such as retry once the network is back.
                SetStatus(BattleStatus::Disconnected);
                no_network();
            }
            break;
        case BattleStatus::Matched:
            // Keeps the matched opponent on screen for at least a second before the level loads.
            if (now() - statusChangeTiemNote >= 1) SetStatus(BattleStatus::InitData);
            break;
        case BattleStatus::InitData:
            // Entering LoadScene requests the level once; that state falls to the default case
            // afterwards, so the load is not repeated each frame.
            SetStatus(BattleStatus::LoadScene);
            break;
        default:
            break;
    }
}

}  // namespace game

using game::Battle_UI;
ENGINE_REGISTER(Battle_UI, engine::NodeScript) {
    using S = Battle_UI;
    r.field("objs_to_disable", &S::objs_to_disable);
    r.field("weapon_selection", &S::weapon_selection);
    r.field("main_menu_panel", &S::main_menu_panel);
    r.field("header_panel", &S::header_panel);
    r.field("adv_panel", &S::adv_panel);
    r.field("disconnection_panel", &S::disconnection_panel);
    r.field("battle_MatchUI_panel", &S::battle_MatchUI_panel);
    r.field("battle_ConnectUI_panel", &S::battle_ConnectUI_panel);
    r.field("status", &S::status);
    r.field("matchTime", &S::matchTime);
    r.field("waitMatchTime", &S::waitMatchTime);
    r.field("statusChangeTiemNote", &S::statusChangeTiemNote);
    r.field("identity_panel", &S::identity_panel);
    r.method<&S::battle_btn_presssed>("battle_btn_presssed");
    r.method<&S::retry>("retry");
    r.method<&S::back_to_home>("back_to_home");
    r.method<&S::cancelConnectButton_OnClick>("cancelConnectButton_OnClick");
    // Registered under the name SetStatus, so callers by name get the range-checked version that
    // takes a number.
    r.method<&S::set_status_number>("SetStatus");
    r.method<&S::open_lobby>("open_lobby");
    r.method<&S::close_lobby>("close_lobby");
}
