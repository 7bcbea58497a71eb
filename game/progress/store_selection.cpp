/*
 * Runs the store on the preference store: a buy method takes the price from the purchase_meta on
 * the button's node, compares it with the stored coins and writes balance and goods back, then
 * refresh_counts copies the totals into the fields and redraws the counters. A balance below the
 * price opens nec_panel and writes nothing. on_start tells a level from the menus by looking for a
 * node tagged Player, and the Play and Back buttons pick their target by that flag.
 */
#include "game/progress/store_selection.h"

#include <string>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/rocket_allowance.h"
#include "game/core/saturating.h"
#include "game/core/script_support.h"
#include "game/level/GameManager.h"
#include "game/progress/menu_support.h"
#include "game/progress/purchase_meta.h"
#include "game/progress/shop_support.h"

namespace game {

namespace {
// Null when the node is gone or carries no purchase_meta; the buy methods then return without
// touching the store.
const purchase_meta* offer_of(const engine::NodeRef& offer) {
    engine::SceneNode* n = offer.get();
    return n ? n->get_script<purchase_meta>() : nullptr;
}

// A scene without a GameManager counts as not ended, so Play goes back to prev_panel there.
bool level_has_ended() {
    const GameManager* state = engine::world().find_script<GameManager>();
    return state && state->is_game_ended();
}
}  // namespace

// Fills in missing keys only, so running it on each start leaves an existing balance alone.
// armour_selected begins at -1 because 0 is the value buy_armour_pack stores for a bought armour.
void store_selection::seed() {
    engine::PrefStore& store = engine::prefs();
    for (const char* key : {"total_coins", "air_strike_count", "medic_pack_count",
                            "rate_us_pressed", "armour_equipped"})
        if (!store.has_key(key)) store.set_int(key, 0);
    if (!store.has_key("armour_selected")) store.set_int("armour_selected", -1);
}

// The pause is repeated here because on_enable tests is_game_play, which holds its preset value
// until this tag lookup has run.
void store_selection::on_start() {
    seed();
    is_game_play = tagged(tags::Player) != nullptr;
    refresh_counts();
    if (is_game_play) engine::game_time().set_time_scale(0);
}

void store_selection::on_enable() {
    if (is_game_play) engine::game_time().set_time_scale(0);
    refresh_counts();
    open_item(1);
}

// Ends the pause however the panel is closed, so the methods below only deactivate the node. The
// scale goes to 1, not to the value it had before.
void store_selection::on_disable() {
    engine::game_time().set_time_scale(1);
}

// Hides every entry of both lists, then shows the pair of one category. The lists are checked
// separately since their lengths may differ: with 3 offers and 4 description panels, category 3
// shows only a panel. A negative category leaves everything hidden.
void store_selection::open_item(int category) {
    for (const engine::NodeRef& n : store_item) set_active(n, false);
    for (const engine::NodeRef& n : store_item_panel) set_active(n, false);
    const size_t k = static_cast<size_t>(category);
    if (category >= 0 && k < store_item.size()) set_active(store_item[k], true);
    if (category >= 0 && k < store_item_panel.size()) set_active(store_item_panel[k], true);
}

// The fields are copies for display; the store holds the real numbers. In a level the tagged item
// controller is also told to recalculate, so that it takes note of what was just bought.
void store_selection::refresh_counts() {
    const engine::PrefStore& store = engine::prefs();
    total_coins = store.get_int("total_coins");
    total_medi_pack = store.get_int("medic_pack_count");
    total_air_strike_pack = store.get_int("air_strike_count");
    shop::redraw_counters();
    if (is_game_play)
        if (engine::SceneNode* items = tagged(tags::store_item_controller))
            call_if(script_on(items, scripts::store_item_controller),
                    methods::calculate_variable_values);
}

// Hands the opened panel this node as its previous panel, which gives it a way back to the store.
void store_selection::open_nec_panel() {
    set_active(nec_panel, true);
    if (engine::SceneNode* packs = nec_panel.get())
        engine::world().send(packs, msg::set_prev_panel, engine::NodeRef(&node()));
}

// Shared by the goods that are counted. With 500 coins, a price of 200, 3 items in the offer and 2
// already stored, the balance becomes 300 and the key 5. The new total also goes into count, so
// callers pass the field that mirrors the key.
void store_selection::buy_items(const engine::NodeRef& offer, const char* key, int& count) {
    const purchase_meta* meta = offer_of(offer);
    if (!meta) return;
    engine::PrefStore& store = engine::prefs();
    const int coins = store.get_int("total_coins");
    // A balance equal to the price is enough: 200 coins buy an offer of 200 and leave 0.
    if (coins < meta->price) {
        open_nec_panel();
        return;
    }
    store.set_int("total_coins", saturating_sub(coins, meta->price));
    // From the store, not the copy: a level may have used an item since the last refresh.
    count = saturating_add(store.get_int(key), meta->number_of_items);
    store.set_int(key, count);
    refresh_counts();
}

void store_selection::buy_medic_pack(const engine::NodeRef& offer) {
    buy_items(offer, "medic_pack_count", total_medi_pack);
}

void store_selection::buy_air_strike_pack(const engine::NodeRef& offer) {
    buy_items(offer, "air_strike_count", total_air_strike_pack);
}

// Rockets bought join "saved_missiles", the rockets every level's launcher loads on top of its
// allowance.
void store_selection::buy_rocket_pack(const engine::NodeRef& offer) {
    // No field mirrors the saved rockets, so the total lands in a local that is dropped; the
    // stored value is the result.
    int saved = 0;
    buy_items(offer, kSavedMissiles, saved);
}

// Armour is kept as a selection and an equipped flag, not as a count, which is why it does not go
// through buy_items.
void store_selection::buy_armour_pack(const engine::NodeRef& offer) {
    const purchase_meta* meta = offer_of(offer);
    if (!meta) return;
    // Coins bought while the store stays open must not be lost: charge the stored balance,
    // not the copy of the last refresh.
    total_coins = engine::prefs().get_int("total_coins");
    if (total_coins < meta->price) {
        open_nec_panel();
        return;
    }
    engine::PrefStore& store = engine::prefs();
    store.set_int("total_coins", saturating_sub(total_coins, meta->price));
    store.set_int("armour_selected", 0);
    store.set_int("armour_equipped", 1);
    refresh_counts();
}

// In a running level Play means resume: the previous panel returns and on_disable restores the
// time scale. After the level has ended it goes to the loading panel instead, and from the menus
// it sends that panel a scene to load.
void store_selection::play_btn_pressed() {
    if (is_game_play) {
        if (level_has_ended()) {
            node().set_active(false);
            set_active(loading_panel, true);
            set_active(header_panel, false);
            if (engine::SceneNode* loading = loading_panel.get())
                engine::world().send(loading, msg::start_loading_loaded);
        } else {
            set_active(prev_panel, true);
            node().set_active(false);
        }
        return;
    }
    set_active(loading_panel, true);
    set_active(header_panel, false);
    if (engine::SceneNode* loading = loading_panel.get())
        engine::world().send(loading, msg::start_loading, std::string("1"));
    node().set_active(false);
    menu::send_click();
}

// In the menus the panel recorded by prev_panel_rec counts only while it is still visible under
// the store; a record left from an earlier opening fails that test, and Back then leads to the
// weapon panel.
void store_selection::back_pressed() {
    if (is_game_play) {
        set_active(prev_panel, true);
        node().set_active(false);
        return;
    }
    engine::SceneNode* header = prev_panel_for_header.get();
    if (header && header->active_in_hierarchy()) {
        header->set_active(true);
        node().set_active(false);
        return;
    }
    set_active(weapon_sel_panel, true);
    node().set_active(false);
    menu::send_click();
}

}  // namespace game

using game::store_selection;
ENGINE_REGISTER(store_selection, engine::NodeScript) {
    r.field("weapon_sel_panel", &store_selection::weapon_sel_panel);
    r.field("nec_panel", &store_selection::nec_panel);
    r.field("loading_panel", &store_selection::loading_panel);
    // on_start overwrites this flag and refresh_counts the three totals that follow, so values
    // preset for them do not last.
    r.field("is_game_play", &store_selection::is_game_play);
    r.field("total_coins", &store_selection::total_coins);
    r.field("total_medi_pack", &store_selection::total_medi_pack);
    r.field("total_air_strike_pack", &store_selection::total_air_strike_pack);
    r.field("prev_panel", &store_selection::prev_panel);
    r.field("prev_panel_for_header", &store_selection::prev_panel_for_header);
    r.field("header_panel", &store_selection::header_panel);
    r.field("store_item", &store_selection::store_item);
    r.field("store_item_panel", &store_selection::store_item_panel);
    r.method<&store_selection::buy_medic_pack>("buy_medic_pack");
    r.method<&store_selection::buy_air_strike_pack>("buy_air_strike_pack");
    r.method<&store_selection::buy_armour_pack>("buy_armour_pack");
    r.method<&store_selection::buy_rocket_pack>("buy_rocket_pack");
    r.method<&store_selection::play_btn_pressed>("play_btn_pressed");
    r.method<&store_selection::back_pressed>("back_pressed");
    r.method<&store_selection::open_nec_panel>("open_nec_panel");
    r.method<&store_selection::open_item>("open_item");
    r.method<&store_selection::set_prev_panel>("set_prev_panel");
    r.method<&store_selection::prev_panel_rec>("prev_panel_rec");
}
