#pragma once
// The boot scene's script: seeds the preference store, asks for advertising consent once,
// starts the ad mediation and loads the main menu in the background; the timed bar lets
// the main menu in.
#include <memory>

#include "engine/core/node.h"

namespace engine {
class AsyncLoad;
}

namespace game {

class preloadingscene : public engine::NodeScript {
    ENGINE_SCRIPT(preloadingscene)
  public:
    bool can_show_direct_rate_us = false;
    static inline bool ignore_country = false;  // the country gate is bypassed
    bool can_ignour_country = false;
    bool doNotIncreaseCoins = false;
    bool doNotAlterDateChecker = false;
    engine::NodeRef ads_obj;  // not used by the code
    engine::NodeRef loading_panel;
    engine::NodeRef dialog;
    std::shared_ptr<engine::AsyncLoad> asyncOperation;  // the held load of "main_menu"
    engine::NodeRef date_checker;
    int default_coins = 10;

    void set_player_prefs();
    void yes_consent(bool accept);
    void consent_taken();
    void start_loading();
    void now_start();
    void MakeTestingModeEnable();

  protected:
    void on_create() override;
    void on_start() override;
};

}  // namespace game
