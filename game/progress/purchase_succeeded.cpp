#include "game/progress/purchase_succeeded.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/saturating.h"
#include "game/core/script_support.h"
#include "game/progress/nec_selection.h"
#include "game/progress/shop_support.h"

namespace game {

namespace {

// Every shown coin-pack panel that asked hears the answer; the others ignore it.
void tell_panels(int coins, const std::string& answer) {
    for (nec_selection* panel : engine::world().find_scripts<nec_selection>())
        panel->purchase_answered(coins, answer);
}

}  // namespace

void purchase_succeeded::on_create() {
    engine::PrefStore& store = engine::prefs();
    if (!store.has(keys::ads_bought)) store.set(keys::ads_bought, 0);
}

// The node outlives scene loads; a change of the active scene is a load.
void purchase_succeeded::on_update() {
    engine::World& world = engine::world();
    if (world.active_scene_id() == seen_scene_id_) return;
    seen_scene_id_ = world.active_scene_id();
    const auto& build = world.scenes().build_list();
    const auto it = std::find(build.begin(), build.end(), world.scenes().active_scene());
    scene_no = it == build.end() ? -1 : static_cast<int>(it - build.begin());
}

void purchase_succeeded::set_coins_value(int coins) {
    engine::PrefStore& store = engine::prefs();
    store.set(keys::total_coins, saturating_add(store.get(keys::total_coins), coins));
    // The menus' scene is not at a position that is told, so its counters redraw here; the
    // level controller redraws the level's when told.
    if (scene_no != 1) shop::redraw_counters();
    if (scene_no == 1) {
        if (engine::SceneNode* gui = tagged(tags::ingamegui))
            engine::world().send(gui, msg::coins_increased);
    } else if (scene_no == 0) {
        if (engine::SceneNode* camera = tagged(tags::MainCamera))
            engine::world().send(camera, msg::coins_increased);
        else
            engine::log_info("Camera not found");
    }
    tell_panels(coins, "succeed");
}

void purchase_succeeded::purchase_failed(const std::string& answer) {
    tell_panels(0, answer);
}

}  // namespace game

using game::purchase_succeeded;
ENGINE_REGISTER(purchase_succeeded, engine::NodeScript) {
    r.field("scene_no", &purchase_succeeded::scene_no);
    r.method<&purchase_succeeded::set_coins_value>("set_coins_value");
    r.method<&purchase_succeeded::purchase_failed>("purchase_failed");
}
