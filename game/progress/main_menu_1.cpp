/*
 * Runs the menu as a set of panels: most handlers hide one, show the next and send a click to the
 * camera. The path to a level goes from the main panel through mission and level selection to
 * Weapon_Selection; mission_no and level_no collect the choice on the way, and
 * GameManager::level_no receives it. Switching away from the main panel brings the banner up, and
 * switching back takes it down. Music and sound choices go to the preference store, which on_start
 * reads back.
 */
#include "game/progress/main_menu_1.h"

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/pref_store.h"
#include "game/ads/ad_routines.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/GameManager.h"
#include "game/level/level_support.h"
#include "game/presentation/Language_Changer_Manager.h"
#include "game/progress/GameManager1.h"
#include "game/progress/game_data.h"
#include "game/progress/menu_support.h"

namespace game {

void main_menu_1::switch_panel(const engine::NodeRef& from, const engine::NodeRef& to) {
    // Hiding comes first, so the old panel is already off when the new one is enabled.
    set_active(from, false);
    set_active(to, true);
}

void main_menu_1::on_start() {
    engine::PrefStore& store = engine::prefs();
    // The two keys hold the mute state, not the playing state: "yes" means muted, and any other
    // text means not muted.
    isMusicMute = store.get(keys::Music) == "yes";
    isSoundMute = store.get(keys::Audio) == "yes";
    // Written before the read below, so the selection panels also find level 1 in the store on a
    // first start.
    if (!store.has(keys::levels_unlocked)) store.set(keys::levels_unlocked, 1);
    levels_unlocked = store.get(keys::levels_unlocked);
    // A one-shot request held in a static, cleared at once so that the next start opens the main
    // panel again. The level selection panel shown here relies on mission_no still holding the
    // last mission.
    if (GameManager1::make_weapon_selection) {
        GameManager1::make_weapon_selection = false;
        set_active(main_menu_panel, false);
        set_active(level_selection_panel, true);
        Show_Banner();
    } else {
        // The prompt does not come back at the next start, even if the player picks nothing: the
        // default language is stored below, and after that the key exists.
        const bool prompt = !menu::country_gate_closed() && !store.has(keys::language_selected);
        if (prompt) {
            // The panel itself is read in the stored language: reload the table for it.
            store.set(keys::language_selected, first_start_language);
            if (auto* manager = engine::world().find_script<Language_Changer_Manager>())
                manager->language_has_been_changed();
            set_active(languages_panel, true);
            set_active(main_menu_panel, false);
        } else {
            set_active(languages_panel, false);
            set_active(main_menu_panel, true);
        }
        Hide_Banner();
    }
    if (engine::SceneNode* services = tagged(tags::ads_obj)) ads_obj = services->ref();
}

void main_menu_1::play_btn_presssed() {
    Show_Banner();
    // Selects mission levels, so a battle mode set earlier does not carry over.
    game_data::Instance()->gameMode = 0;
    switch_panel(main_menu_panel, mission_selection_panel);
    menu::send_click();
}

void main_menu_1::mission_btn_pressed(int mission) {
    // Set before the switch, because the level selection panel reads mission_no when it is
    // enabled.
    mission_no = mission;
    switch_panel(mission_selection_panel, level_selection_panel);
    menu::send_click();
}

void main_menu_1::back_of_mission_pressed() {
    Hide_Banner();
    switch_panel(mission_selection_panel, main_menu_panel);
    menu::send_click();
}

void main_menu_1::level_btn_pressed(int position) {
    // Position 13 of mission 1 becomes global level 13 + 1 * 50 = 63. This 50 is separate from
    // menu::kLevelsInMission, by which level_selection_locking divides, so the two must stay
    // equal.
    level_no = position + mission_no * levels_in_mission;
    // Positions 3, 6, 9 and so on ask for an ad, counted within the mission and not by global
    // level.
    if (position % 3 == 0) show_ad_with_date_checker("");
    // Handed over in a static, so the choice outlives this menu object.
    GameManager::level_no = level_no;
    switch_panel(level_selection_panel, Weapon_Selection);
    menu::send_click();
}

void main_menu_1::back_of_level_selection_pressed() {
    switch_panel(level_selection_panel, mission_selection_panel);
    menu::send_click();
}

void main_menu_1::setting_btn_pressed() {
    Show_Banner();
    show_ad_without_date_checker("");
    switch_panel(main_menu_panel, setting_menu_panel);
    menu::send_click();
}

void main_menu_1::back_of_setting_pressed() {
    Hide_Banner();
    switch_panel(setting_menu_panel, main_menu_panel);
    menu::send_click();
}

void main_menu_1::music_clicked(engine::NodeRef button) {
    menu::send_click();
    isMusicMute = !isMusicMute;
    // The new state goes to three places: the store for the next start, the static in
    // GameManager1, and a message to the pressed button.
    engine::prefs().set(keys::Music, isMusicMute ? "yes" : "no");
    GameManager1::isMusicMute = isMusicMute;
    if (engine::SceneNode* b = button.get()) engine::world().send(b, msg::sprite_swap);
}

void main_menu_1::sound_clicked(engine::NodeRef button) {
    // The click goes out before the flag flips, so the press that mutes the sound still sends it
    // under the old setting.
    menu::send_click();
    isSoundMute = !isSoundMute;
    engine::prefs().set(keys::Audio, isSoundMute ? "yes" : "no");
    GameManager1::isSoundMute = isSoundMute;
    if (engine::SceneNode* b = button.get()) engine::world().send(b, msg::sprite_swap2);
}

void main_menu_1::language_change() {
    Show_Banner();
    switch_panel(main_menu_panel, languages_panel);
    menu::send_click();
}

void main_menu_1::language_selection_panel(int language) {
    Hide_Banner();
    // Stored before the manager is told, so that the new language is in place when it reacts.
    engine::prefs().set(keys::language_selected, language);
    if (auto* manager = engine::world().find_script<Language_Changer_Manager>())
        manager->language_has_been_changed();
    switch_panel(languages_panel, main_menu_panel);
    menu::send_click();
}

void main_menu_1::open_store_panel() {
    // Activated before the messages below, because a message does not reach a node that is not
    // live.
    set_active(store_panel, true);
    // The current panel stays active under the store, which has to learn where Back leads. Active
    // panels are sent in list order; a receiver that keeps the last one, as menu_placeholder does,
    // returns to the later entry if several are active.
    for (const engine::NodeRef* panel : {&main_menu_panel, &setting_menu_panel, &Weapon_Selection,
                                         &mission_selection_panel, &level_selection_panel}) {
        engine::SceneNode* p = panel->get();
        if (!p || !p->active_in_hierarchy()) continue;
        engine::world().send(tagged(tags::store), msg::prev_panel_rec, *panel);
    }
    menu::send_click();
}

void main_menu_1::open_nec_panel() {
    set_active(nec_panel, true);
    menu::send_click();
}

void main_menu_1::exit() {
    // This only opens a panel; quitting is requested in close_main_menu_pressed.
    set_active(share_panel, true);
    menu::send_click();
}

void main_menu_1::close_main_menu_pressed() {
    // Setting the flag does not leave the function, so the click below is still sent.
    engine::device().quit_requested = true;
    menu::send_click();
}

// ---- Ads --------------------------------------------------------------------------------

void main_menu_1::Show_Banner() {
    // The ad logic lives in the ads namespace; these members forward to it so that it can be
    // registered under this script's method names.
    ads::Show_Banner();
}

void main_menu_1::Hide_Banner() {
    ads::Hide_Banner();
}

void main_menu_1::show_ad_without_date_checker(const std::string& ad_is) {
    ads::show_ad_without_date_checker(ad_is);
}

void main_menu_1::show_ad_with_date_checker(const std::string& ad_is) {
    ads::show_ad_with_date_checker(ad_is);
}

void main_menu_1::remove_ads() {
    // Hands over the node that on_start looked up by tag, together with a flag kept per menu
    // object.
    ads::remove_ads(ads_obj, ads_looked_up_);
}

}  // namespace game

using game::main_menu_1;
ENGINE_REGISTER(main_menu_1, engine::NodeScript) {
    r.static_value("mission_no", &main_menu_1::mission_no);
    r.static_value("levels_in_mission", &main_menu_1::levels_in_mission);
    r.field("isMusicMute", &main_menu_1::isMusicMute);
    r.field("isSoundMute", &main_menu_1::isSoundMute);
    r.field("main_menu_panel", &main_menu_1::main_menu_panel);
    r.field("setting_menu_panel", &main_menu_1::setting_menu_panel);
    r.field("mission_selection_panel", &main_menu_1::mission_selection_panel);
    r.field("level_selection_panel", &main_menu_1::level_selection_panel);
    r.field("Weapon_Selection", &main_menu_1::Weapon_Selection);
    r.field("rate_us_panel", &main_menu_1::rate_us_panel);
    r.field("want_to_rate", &main_menu_1::want_to_rate);
    r.field("share_panel", &main_menu_1::share_panel);
    r.field("store_panel", &main_menu_1::store_panel);
    r.field("nec_panel", &main_menu_1::nec_panel);
    r.field("languages_panel", &main_menu_1::languages_panel);
    r.field("level_no", &main_menu_1::level_no);
    r.field("levels_unlocked", &main_menu_1::levels_unlocked);
    r.field("ads_obj", &main_menu_1::ads_obj);
    r.field("first_time", &main_menu_1::first_time);
    r.field("env_obj", &main_menu_1::env_obj);
    r.field("objs_to_disable", &main_menu_1::objs_to_disable);
    r.field("info_first_time", &main_menu_1::info_first_time);
    r.field("once", &main_menu_1::once);
    // The names are plain strings, triple s included, so renaming a method in C++ does not change
    // the name given to the engine.
    r.method<&main_menu_1::play_btn_presssed>("play_btn_presssed");
    r.method<&main_menu_1::mission_btn_pressed>("mission_btn_pressed");
    r.method<&main_menu_1::back_of_mission_pressed>("back_of_mission_pressed");
    r.method<&main_menu_1::level_btn_pressed>("level_btn_pressed");
    r.method<&main_menu_1::back_of_level_selection_pressed>("back_of_level_selection_pressed");
    r.method<&main_menu_1::setting_btn_pressed>("setting_btn_pressed");
    r.method<&main_menu_1::back_of_setting_pressed>("back_of_setting_pressed");
    r.method<&main_menu_1::music_clicked>("music_clicked");
    r.method<&main_menu_1::sound_clicked>("sound_clicked");
    r.method<&main_menu_1::language_change>("language_change");
    r.method<&main_menu_1::language_selection_panel>("language_selection_panel");
    r.method<&main_menu_1::open_store_panel>("open_store_panel");
    r.method<&main_menu_1::open_nec_panel>("open_nec_panel");
    r.method<&main_menu_1::exit>("exit");
    r.method<&main_menu_1::close_main_menu_pressed>("close_main_menu_pressed");
    r.method<&main_menu_1::pvp_btn_presssed>("pvp_btn_presssed");
    r.method<&main_menu_1::back_from_info>("back_from_info");
    r.method<&main_menu_1::Show_Banner>("Show_Banner");
    r.method<&main_menu_1::Hide_Banner>("Hide_Banner");
    r.method<&main_menu_1::show_ad_without_date_checker>("show_ad_without_date_checker");
    r.method<&main_menu_1::show_ad_with_date_checker>("show_ad_with_date_checker");
    r.method<&main_menu_1::remove_ads>("remove_ads");
}
