#pragma once
// The main menu scene's controller: switches its panels, prompts for a language on the
// first start, keeps the music and sound switches, and passes the chosen level on.
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace game {

class main_menu_1 : public engine::NodeScript {
    ENGINE_SCRIPT(main_menu_1)
  public:
    static inline int mission_no = 0;  // kept across scene loads
    static inline int levels_in_mission = 50;
    bool isMusicMute = false;
    bool isSoundMute = false;
    engine::NodeRef main_menu_panel, setting_menu_panel, mission_selection_panel,
        level_selection_panel, Weapon_Selection, rate_us_panel, want_to_rate, share_panel,
        store_panel, nec_panel, languages_panel;
    int level_no = 0;
    int levels_unlocked = 1;
    engine::NodeRef ads_obj;
    // Placed by the scene, not used by the code.
    engine::NodeRef first_time, env_obj, info_first_time;
    std::vector<engine::NodeRef> objs_to_disable;
    bool once = false;

    void play_btn_presssed();
    void mission_btn_pressed(int mission);
    void back_of_mission_pressed();
    void level_btn_pressed(int position);
    void back_of_level_selection_pressed();
    void setting_btn_pressed();
    void back_of_setting_pressed();
    void music_clicked(engine::NodeRef button);
    void sound_clicked(engine::NodeRef button);
    void language_change();
    void language_selection_panel(int language);
    void open_store_panel();
    void open_nec_panel();
    void exit();
    void close_main_menu_pressed();
    void pvp_btn_presssed() {}
    void back_from_info() {}

    // Ad routines, skipped when no ad mediation manager runs.
    void Show_Banner();
    void Hide_Banner();
    void show_ad_without_date_checker(const std::string& ad_is);
    void show_ad_with_date_checker(const std::string& ad_is);
    void remove_ads();

  protected:
    void on_start() override;

  private:
    static void switch_panel(const engine::NodeRef& from, const engine::NodeRef& to);
    bool ads_looked_up_ = false;
};

}  // namespace game
