/*
 * Prepares the stored defaults and holds the main menu back until it may appear. on_create picks
 * the starting coins and the country flag; on_start seeds the missing preferences, begins a load
 * that may not activate yet, and then shows the consent dialog or goes straight to consent_taken.
 * The dialog's answer enters through yes_consent and joins the same path, where the ads are
 * initialized and the loading panel is shown. now_start releases the held load. Seeding uses
 * `default_coins`, so on_create has to come before on_start.
 */
#include "game/progress/preloadingscene.h"

#include <string>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/pref_store.h"
#include "game/ads/Advertisements.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/level_support.h"
#include "game/progress/show_values.h"

namespace game {

namespace {

// Writes only when the key is absent, so values changed in play survive the next start. For the
// same reason a new default in this code does not reach a store that already holds the key.
void seed_int(const char* key, int value) {
    if (!engine::prefs().has_key(key)) engine::prefs().set_int(key, value);
}
void seed_float(const char* key, float value) {
    if (!engine::prefs().has_key(key)) engine::prefs().set_float(key, value);
}
void seed_string(const char* key, const std::string& value) {
    if (!engine::prefs().has_key(key)) engine::prefs().set_string(key, value);
}

}  // namespace

void preloadingscene::on_create() {
    // The return matters: without it the assignments below would put the testing values back to
    // false and 10.
    if (engine::device().debug_build) {
        MakeTestingModeEnable();
        return;
    }
    can_ignour_country = false;
    default_coins = 10;
}

void preloadingscene::on_start() {
    // The static copy lets the choice made in on_create be read without an instance of this
    // script.
    ignore_country = can_ignour_country;
    // Seeding comes before the load begins, so the keys exist when the main menu's scripts read
    // them.
    set_player_prefs();
    asyncOperation = engine::world().scenes().load_async(scenes::main_menu);
    // Without this the menu could replace the scene while the consent dialog is still open.
    if (asyncOperation) asyncOperation->allow_activation = false;
    if (!Advertisements::Instance()->UserConsentWasSet()) {
        set_active(dialog, true);
    } else {
        set_active(dialog, false);
        consent_taken();
    }
}

void preloadingscene::set_player_prefs() {
    seed_int(keys::consent.name, -1);
    seed_int(keys::level_start_count.name, 1);
    seed_string(keys::which_country.name, "");
    seed_float(keys::fake_loading_time_factor.name, 6.0f);
    // Uses the amount on_create chose, and only when no balance is stored yet, so a returning
    // player keeps their coins.
    seed_int(keys::total_coins.name, default_coins);
    seed_float(keys::level_end_total_fps.name, 60.0f);
    seed_float(keys::sen_value.name, 0.5f);
    seed_int(keys::air_strike_count.name, 3);
    seed_int(keys::medic_pack_count.name, 2);
    // Seeds "level_no_1_fail_count" to "level_no_5_fail_count". The temporary string lives until
    // the call ends, so the pointer from c_str stays valid for it.
    for (int n = 1; n <= 5; ++n)
        seed_int(("level_no_" + std::to_string(n) + "_fail_count").c_str(), 1);
    seed_int(keys::Admob_ad_count.name, 1);
    seed_int(keys::First_notification_open.name, 1);
    seed_int(keys::Second_notification_open.name, 1);
    seed_int(keys::Third_notification_open.name, 1);
    seed_int(keys::Unity_ad_count.name, 1);
    seed_int(keys::Home_ad_count.name, 1);
    seed_int(keys::Banner_ad_count.name, 1);
    seed_int(keys::Reward_ad_count.name, 1);
    // The scene's setting decides only the first stored value; once the key exists, changing the
    // setting has no effect here.
    seed_int(keys::yes_no_rate_us.name, can_show_direct_rate_us ? 1 : -1);
    seed_int(keys::grenade_count.name, 2);
    seed_int(keys::rocket_count.name, 2);
    seed_int(keys::tut.name, 0);
    seed_int(keys::rate_us_pressed.name, 0);
    seed_float(keys::music_value.name, 1.0f);
    seed_float(keys::sound_value.name, 1.0f);
    // One '0' per position, with the length taken from the level code: a length of 3 would give
    // "000".
    const std::string no_stars(level::kStarStringLength, '0');
    seed_string(keys::stars_value1.name, no_stars);
    seed_string(keys::stars_value2.name, no_stars);
    seed_string(keys::stars_value3.name, no_stars);
    seed_int(keys::armour_selected.name, -1);
    seed_int(keys::armour_equipped.name, 0);
    seed_int(keys::rate_us_propmt.name, 0);
    seed_int(keys::tutorial.name, 0);
    // Counters that drew before the keys were seeded hold outdated numbers, so each reads the
    // store again.
    for (show_values* widget : engine::world().find_scripts<show_values>()) widget->show();
}

// The choice is handed over before consent_taken calls Initialize, so the ads start with the
// answer already set.
void preloadingscene::yes_consent(bool accept) {
    Advertisements::Instance()->SetUserConsent(accept);
    set_active(dialog, false);
    consent_taken();
}

void preloadingscene::consent_taken() {
    Advertisements::Instance()->Initialize();
    start_loading();
}

void preloadingscene::start_loading() {
    set_active(loading_panel, true);
}

void preloadingscene::now_start() {
    // Lifts the hold set in on_start; when there is no load to release, nothing happens.
    if (asyncOperation) asyncOperation->allow_activation = true;
}

void preloadingscene::MakeTestingModeEnable() {
    if (engine::NodeScript* checker = script_on(date_checker.get(), scripts::read_date)) {
        // With `doNotAlterDateChecker` set, the checker keeps its own year and is not run from
        // here; the coins and the country flag below change all the same.
        if (!doNotAlterDateChecker) {
            // Setting a field needs a resolver for values that refer to nodes. A year is a plain
            // number, so one that resolves nothing is enough.
            struct NoRefs : engine::RefResolver {
                engine::NodeRef resolve_node(const engine::json&) override { return {}; }
            } none;
            // The year is set through the registered field name, so this code needs no header of
            // the checker. It must be set before the call below for the check to use 2010; if no
            // such field is registered, the check still runs.
            if (const engine::FieldInfo* year = checker->type().field("expected_year"))
                year->set(*checker, 2010, none);
            call_if(checker, methods::Check_For_Release);
        }
    }
    can_ignour_country = true;
    // The scene's `doNotIncreaseCoins` picks the small amount, 20, for testing with a short
    // balance; otherwise a new store begins with 999999.
    default_coins = doNotIncreaseCoins ? 20 : 999999;
}

}  // namespace game

using game::preloadingscene;
ENGINE_REGISTER(preloadingscene, engine::NodeScript) {
    r.field("can_show_direct_rate_us", &preloadingscene::can_show_direct_rate_us);
    r.static_value("ignore_country", &preloadingscene::ignore_country);
    r.field("can_ignour_country", &preloadingscene::can_ignour_country);
    r.field("doNotIncreaseCoins", &preloadingscene::doNotIncreaseCoins);
    r.field("doNotAlterDateChecker", &preloadingscene::doNotAlterDateChecker);
    r.field("ads_obj", &preloadingscene::ads_obj);
    r.field("loading_panel", &preloadingscene::loading_panel);
    r.field("dialog", &preloadingscene::dialog);
    r.field("date_checker", &preloadingscene::date_checker);
    r.field("default_coins", &preloadingscene::default_coins);
    r.method<&preloadingscene::set_player_prefs>("set_player_prefs");
    r.method<&preloadingscene::yes_consent>("yes_consent");
    r.method<&preloadingscene::consent_taken>("consent_taken");
    r.method<&preloadingscene::start_loading>("start_loading");
    r.method<&preloadingscene::now_start>("now_start");
    r.method<&preloadingscene::MakeTestingModeEnable>("MakeTestingModeEnable");
}
