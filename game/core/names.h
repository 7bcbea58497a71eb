#pragma once
// The scene contract in one place: every tag, named message, delayed call and routine name,
// and every script, method and process-wide value reached by name, that scripts use to find
// and talk to one another.
#include "engine/core/registry.h"
#include "engine/prefs/pref_key.h"

namespace game {

namespace tags {
inline constexpr const char* ingamegui = "ingamegui";
inline constexpr const char* env = "env";
inline constexpr const char* Player = "Player";
inline constexpr const char* interactive_sound = "interactive_sound";
inline constexpr const char* ads_obj = "ads_obj";
inline constexpr const char* gun = "gun";
inline constexpr const char* WindManager = "WindManager";
inline constexpr const char* AI_Manager = "AI_Manager";
inline constexpr const char* store_item_controller = "store_item_controller";
inline constexpr const char* tut_manager = "tut_manager";
inline constexpr const char* zoom_panel = "zoom_panel";
inline constexpr const char* dest_pos = "dest_pos";
inline constexpr const char* MainCamera = "MainCamera";
inline constexpr const char* shooting_target = "shooting_target";
inline constexpr const char* blocker = "blocker";
inline constexpr const char* head = "head";
inline constexpr const char* enemy_soldier = "enemy_soldier";
inline constexpr const char* dead_soldier = "dead_soldier";
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* Bullet = "Bullet";
inline constexpr const char* store = "store";
inline constexpr const char* custom_banner_timer = "custom_banner_timer";
inline constexpr const char* custom_banner = "custom_banner";
inline constexpr const char* Particle = "Particle";
inline constexpr const char* wall = "wall";
inline constexpr const char* building_blocker = "building_blocker";
inline constexpr const char* enemy = "enemy";
inline constexpr const char* weapon_controller = "weapon_controller";
}  // namespace tags

// Named messages, interned once at start-up.
namespace msg {
using engine::MessageName;
extern const MessageName game_is_ended, player_dead, health_changes, check_again_remaining_targets,
    start_loading, start_loading_loaded, shoot_pressed, zoom_pressed, make_damage, use_medic_kit,
    UpdateWind, set_bullet_active, set_text, bullet_hit_score, set_final_target, set_final_gb,
    set_final_score, play_hit_sound, fade_out, start_backing, start_shooting, damage,
    die_with_air_strike, explode, my_spawn_id, change_health, show_explosion, Active, custom_start,
    get_enemy_obj, Click, set_prev_panel, prev_panel_rec, activate_stars, sprite_swap, sprite_swap2,
    show_total_coins, buy_remove_ads, get_callback_gameobject, coins_increased;
// Between the golden bullet's own scripts.
extern const MessageName play_fire_sound, start_moving, play_moving_sound;
// Voice lines, all sent plain to the node tagged "interactive_sound".
extern const MessageName play_dont_waste_bullet, play_kill_them_all, play_request_air_support,
    play_golden_shot, play_bottle_smash, play_mission_accomplished, play_generic_mission_fail,
    mission_complete, play_you_spotted, play_tick_at_final;
const MessageName& buy_cash_pack(int n);  // "buy_cash_pack_1" to "buy_cash_pack_6"

// Enemy fire, player health, support items and launcher weapons. Sounds sent to the main
// camera's node, no receiver required; "damage_is" is what a damage receiver answers.
extern const MessageName play_under_heavy_fire, play_player_killed_sound, damage_is;
}  // namespace msg

// Delayed calls and routines started or stopped by name.
namespace calls {
inline constexpr const char* check_targets_remain = "check_targets_remain";
inline constexpr const char* make_game_end_mode = "make_game_end_mode";
inline constexpr const char* send_msg_for_game_end = "send_msg_for_game_end";
inline constexpr const char* make_runable = "make_runable";
inline constexpr const char* disable = "disable";
inline constexpr const char* updatewindcall = "updatewindcall";
inline constexpr const char* start_shooting_paraTrooper = "start_shooting_paraTrooper";
inline constexpr const char* wait_for_animation = "wait_for_animation";
// Enemy fire, player health, support items.
inline constexpr const char* healed = "healed";
inline constexpr const char* destruction = "destruction";
}  // namespace calls

// Scripts of subsystems that may be missing from the build or the scene, reached by their
// registered type name; a call on one that is absent does nothing.
namespace scripts {
inline constexpr const char* Advertisements = "Advertisements";
inline constexpr const char* guided_golden_shot_AI = "guided_golden_shot_AI";
}  // namespace scripts

// Methods of those scripts (and optional steps of our own) called by name, interned once.
namespace methods {
// The ad mediation manager's answers the promotion views read.
extern const engine::MessageName CanShowAds;
extern const engine::MessageName IsBannerOnScreen;
}  // namespace methods

// Process-wide values of those scripts, as "Class.field".
namespace statics {
inline constexpr const char* MouseLook_AI_is_over = "MouseLook_AI.is_over";
inline constexpr const char* enemy_spawner_max_rockets = "enemy_spawner.max_rockets";
inline constexpr const char* preloadingscene_ignore_country = "preloadingscene.ignore_country";
inline constexpr const char* read_date_dev_release = "read_date.dev_release";
}  // namespace statics

// Weapon shop, item store and coin packs: what their scripts reach by name.
namespace shop {
// The shop panel's node name, where upgrade widgets send "show_total_coins".
inline constexpr const char* Weapon_Selection = "Weapon_Selection";
}  // namespace shop

// Scenes left to by name.
namespace scenes {
inline constexpr const char* main_menu = "main_menu";
}  // namespace scenes

// Boot, main menu and selection: what they reach by name.
namespace scripts {
inline constexpr const char* read_date = "read_date";
}  // namespace scripts
namespace methods {
extern const engine::MessageName Check_For_Release;
}  // namespace methods
namespace scenes {
inline constexpr const char* level = "1";
}  // namespace scenes

// Languages and scene dressing: what they reach by name.

// English: what a first start stores outside the gated country, and what a missing
// "language_selected" reads as, so a player the prompt skips starts in English too.
inline constexpr int first_start_language = 1;

// Stored keys, each with its type and the value a read gives while it is missing. The boot
// scene's first-start values are a separate matter (preloadingscene).
namespace keys {
inline constexpr engine::PrefKey<int> Admob_ad_count{"Admob_ad_count", 0};
inline constexpr engine::PrefKey<int> ads_bought{"ads_bought", 0};
inline constexpr engine::PrefKey<int> air_strike_count{"air_strike_count", 0};
inline constexpr engine::PrefKey<int> armour_equipped{"armour_equipped", 0};
inline constexpr engine::PrefKey<int> armour_selected{"armour_selected", 0};
inline constexpr engine::PrefKey<const char*> Audio{"Audio", ""};
inline constexpr engine::PrefKey<int> Banner_ad_count{"Banner_ad_count", 0};
inline constexpr engine::PrefKey<int> CcpaConsent{"CcpaConsent", 0};
inline constexpr engine::PrefKey<int> consent{"consent", 0};
inline constexpr engine::PrefKey<const char*> continent{"continent", ""};
inline constexpr engine::PrefKey<int> current_rank{"current_rank", 0};
inline constexpr engine::PrefKey<float> fake_loading_time_factor{"fake_loading_time_factor", 0};
inline constexpr engine::PrefKey<int> dev_rel{"dev_rel", 0};
inline constexpr engine::PrefKey<int> First_notification_open{"First_notification_open", 0};
inline constexpr engine::PrefKey<int> grenade_count{"grenade_count", 0};
inline constexpr engine::PrefKey<int> Home_ad_count{"Home_ad_count", 0};
inline constexpr engine::PrefKey<int> language_selected{"language_selected", first_start_language};
inline constexpr engine::PrefKey<float> level_end_total_fps{"level_end_total_fps", 0};
inline constexpr engine::PrefKey<int> level_start_count{"level_start_count", 0};
inline constexpr engine::PrefKey<int> levels_unlocked{"levels_unlocked", 0};
inline constexpr engine::PrefKey<int> medic_pack_count{"medic_pack_count", 0};
inline constexpr engine::PrefKey<const char*> Music{"Music", ""};
inline constexpr engine::PrefKey<float> music_value{"music_value", 0};
inline constexpr engine::PrefKey<const char*> name{"name", ""};
inline constexpr engine::PrefKey<int> rate_us_pressed{"rate_us_pressed", 0};
inline constexpr engine::PrefKey<int> rate_us_propmt{"rate_us_propmt", 0};
inline constexpr engine::PrefKey<int> Reward_ad_count{"Reward_ad_count", 0};
inline constexpr engine::PrefKey<int> RemoveAds{"RemoveAds", 0};
inline constexpr engine::PrefKey<int> rocket_count{"rocket_count", 0};
inline constexpr engine::PrefKey<int> Second_notification_open{"Second_notification_open", 0};
inline constexpr engine::PrefKey<int> share_us_propmt{"share_us_propmt", 0};
inline constexpr engine::PrefKey<int> shield_count{"shield_count", 0};
inline constexpr engine::PrefKey<int> saved_missiles{"saved_missiles", 0};
inline constexpr engine::PrefKey<float> sen_value{"sen_value", 0};
inline constexpr engine::PrefKey<float> sound_value{"sound_value", 0};
inline constexpr engine::PrefKey<const char*> stars_value1{"stars_value1", ""};
inline constexpr engine::PrefKey<const char*> stars_value2{"stars_value2", ""};
inline constexpr engine::PrefKey<const char*> stars_value3{"stars_value3", ""};
inline constexpr engine::PrefKey<int> Third_notification_open{"Third_notification_open", 0};
inline constexpr engine::PrefKey<int> total_coins{"total_coins", 0};
inline constexpr engine::PrefKey<int> tut{"tut", 0};
inline constexpr engine::PrefKey<int> tutorial{"tutorial", 0};
inline constexpr engine::PrefKey<int> Unity_ad_count{"Unity_ad_count", 0};
inline constexpr engine::PrefKey<int> UserConsent{"UserConsent", 0};
inline constexpr engine::PrefKey<int> video_watched{"video_watched", 0};
inline constexpr engine::PrefKey<int> weapon_sel_1{"weapon_sel_1", 0};
inline constexpr engine::PrefKey<const char*> which_country{"which_country", ""};
inline constexpr engine::PrefKey<int> yes_no_rate_us{"yes_no_rate_us", -1};
}  // namespace keys

// Texts scripts show, translated: keys of the language table (tools/lang/make_languages.py).
namespace texts {
inline constexpr const char* purchase_pending = "WAITING FOR THE STORE...";
inline constexpr const char* coins_added = "COINS ADDED";
inline constexpr const char* purchase_failed = "PURCHASE FAILED";
inline constexpr const char* purchase_cancelled = "PURCHASE CANCELLED";
}  // namespace texts

}  // namespace game
