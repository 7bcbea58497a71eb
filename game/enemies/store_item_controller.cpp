/*
 * Manages the stock of support items. The counts live in the preference store, are copied into
 * members and are passed on to the GUI. on_create seeds missing counts so that on_start can read
 * them; using an item lowers the member, writes it back to the store and refreshes the GUI. The
 * shield count is only seeded, read and displayed here.
 */
#include "game/enemies/store_item_controller.h"

#include "engine/core/scene_file.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/enemies/fire_support.h"
#include "game/golden/guided_golden_shot.h"
#include "game/level/InGameGUI.h"

namespace game {

namespace {
// Tests for the key, not its value, so a stock used up to 0 is not refilled at the next start.
void seed(engine::PrefStore& prefs, const engine::PrefKey<int>& key, int value) {
    if (!prefs.has(key)) prefs.set(key, value);
}
}  // namespace

void store_item_controller::on_create() {
    set_player_prefs();
}

void store_item_controller::set_player_prefs() {
    engine::PrefStore& prefs = engine::prefs();
    seed(prefs, keys::air_strike_count, 1);
    seed(prefs, keys::medic_pack_count, 1);
    seed(prefs, keys::shield_count, 0);
}

void store_item_controller::on_start() {
    // Must come before calculate_variable_values, which ends by pushing the counts to this GUI
    // script.
    if (engine::SceneNode* gui = tagged(tags::ingamegui)) gui_script = gui->get_script<InGameGUI>();
    calculate_variable_values();
    can_bombar = true;
    player = tagged(tags::Player);
}

// Replaces the members with the stored counts, so it has to run again whenever other code changes
// the store; otherwise the next use would write back an outdated number.
void store_item_controller::calculate_variable_values() {
    const engine::PrefStore& prefs = engine::prefs();
    air_strike_count = prefs.get(keys::air_strike_count);
    medic_pack_count = prefs.get(keys::medic_pack_count);
    shield_count = prefs.get(keys::shield_count);
    set_gui_values();
}

void store_item_controller::set_gui_values() {
    if (InGameGUI* gui = gui_script.get())
        gui->set_items_gui_values(air_strike_count, medic_pack_count, shield_count);
}

void store_item_controller::bombard_enemies() {
    // With no stock left, neither the golden shot nor the jet is started.
    if (air_strike_count <= 0) return;
    if (auto* shot = engine::world().find_script<guided_golden_shot>()) shot->play_golden_shot();
    // The jet run destroys the level's enemies; nothing else would ever start it.
    if (jet) engine::instantiate(jet);
    consume_air_strike();
}

void store_item_controller::consume_air_strike() {
    // Lowers the member first and stores the result, so both agree: 3 becomes 2 in each. The check
    // is repeated here because this method is also registered to be called on its own.
    if (air_strike_count > 0) engine::prefs().set(keys::air_strike_count, --air_strike_count);
    set_gui_values();
}

void store_item_controller::use_medic_kit() {
    engine::SceneNode* p = player.get();
    // The kit is not spent when there is no player node to receive it.
    if (!p || medic_pack_count <= 0) return;
    engine::world().send(p, msg::use_medic_kit);
    engine::prefs().set(keys::medic_pack_count, --medic_pack_count);
    set_gui_values();
}

}  // namespace game

using game::store_item_controller;
ENGINE_REGISTER(store_item_controller, engine::NodeScript) {
    r.field("player", &store_item_controller::player);
    r.field("gui_script", &store_item_controller::gui_script);
    r.field("air_strike_count", &store_item_controller::air_strike_count);
    r.field("can_bombar", &store_item_controller::can_bombar);
    r.field("medic_pack_count", &store_item_controller::medic_pack_count);
    r.field("shield_count", &store_item_controller::shield_count);
    r.field("jet", &store_item_controller::jet);
    r.method<&store_item_controller::bombard_enemies>("bombard_enemies");
    r.method<&store_item_controller::use_medic_kit>("use_medic_kit");
    r.method<&store_item_controller::calculate_variable_values>("calculate_variable_values");
    r.method<&store_item_controller::consume_air_strike>("consume_air_strike");
    r.method<&store_item_controller::set_gui_values>("set_gui_values");
    r.method<&store_item_controller::set_player_prefs>("set_player_prefs");
}
