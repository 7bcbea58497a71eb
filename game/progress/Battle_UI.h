#pragma once
// The battle lobby: checks that the device can reach the network, pretends to search for an
// opponent for 3 to 10 seconds, invents one, shows both players for a second and loads the
// level scene in battle mode. No network traffic takes place.
#include <vector>

#include "engine/core/node.h"

namespace game {

class UI_Battle_MatchPlayerUI;

enum class BattleStatus {
    Wait = 0,
    Login = 1,
    Connected = 2,
    Disconnected = 3,
    MatchPlayer = 4,
    Matched = 5,
    InitData = 6,
    LoadScene = 7
};
ENGINE_ENUM_NAMES(BattleStatus, "Wait", "Login", "Connected", "Disconnected", "MatchPlayer",
                  "Matched", "InitData", "LoadScene");

class Battle_UI : public engine::NodeScript {
    ENGINE_SCRIPT(Battle_UI)
  public:
    static constexpr const char* kNoNetwork =
        "The network is not available,Please check your network settings\xEF\xBC\x81";

    std::vector<engine::NodeRef> objs_to_disable;
    engine::NodeRef weapon_selection;
    engine::NodeRef main_menu_panel;
    engine::NodeRef header_panel;
    engine::NodeRef adv_panel;
    engine::NodeRef disconnection_panel;
    engine::ScriptRef<UI_Battle_MatchPlayerUI> battle_MatchUI_panel;
    engine::NodeRef battle_ConnectUI_panel;
    BattleStatus status = BattleStatus::Wait;
    float matchTime = 0;
    float waitMatchTime = 1;
    float statusChangeTiemNote = 0;
    engine::NodeRef identity_panel;  // the name and continent form the lobby opens on

    void battle_btn_presssed();
    void retry();
    void back_to_home();
    void cancelConnectButton_OnClick(engine::NodeRef button);
    void SetStatus(BattleStatus s);
    // SetStatus by the state's number, for scene events and the driver.
    void set_status_number(int s);
    // The main menu's Battle button opens the lobby on its identity form; its Back and
    // Cancel buttons close it again.
    void open_lobby();
    void close_lobby();

  protected:
    void on_update() override;

  private:
    void show_match_panel();
    void click();
    void no_network();
};

}  // namespace game
