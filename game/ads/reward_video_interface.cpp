/*
 * Offers a rewarded video and pays for it once the ad manager reports back. A press starts the
 * video with a callback, the callback finds the button again and passes the outcome to
 * CompleteMethod, and the button's flags pick the payment. Coins paid on a panel go straight into
 * the stored total, while doubling is left to the level's GUI.
 */
#include "game/ads/reward_video_interface.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/pref_store.h"
#include "game/ads/Advertisements.h"
#include "game/core/names.h"
#include "game/core/saturating.h"
#include "game/core/script_support.h"
#include "game/level/InGameGUI.h"
#include "game/level/level_support.h"
#include "game/progress/shop_support.h"

namespace game {

void reward_video_interface::show_when_available() {
    // Off a phone the node's active state is left as it is.
    if (!engine::device().is_phone()) return;
    node().set_active(Advertisements::Instance()->IsRewardVideoAvailable());
}

void reward_video_interface::double_coins_pressed() {
    // The video may outlast the button, so the callback holds a reference it can test, not a bare
    // this.
    const engine::ScriptRef<reward_video_interface> self(this);
    Advertisements::Instance()->ShowRewardedVideo(
        [self](bool completed, const std::string& network) {
            if (reward_video_interface* button = self.get())
                button->CompleteMethod(completed, network);
        });
    if (is_double_coins) node().set_active(false);
}

void reward_video_interface::CompleteMethod(bool completed, const std::string&) {
    if (!completed) return;
    // Doubling wins when both flags are set, and with neither a finished video pays nothing.
    if (is_double_coins) {
        // Looked up afresh at payment; with no GUI found, nothing is doubled but the button still
        // hides.
        ingameGUI_script = engine::world().find_script<InGameGUI>();
        if (InGameGUI* gui = ingameGUI_script.get()) gui->reward_video_add_coins();
        node().set_active(false);
    } else if (is_any_panel_to_enable) {
        set_active(panel_to_enable_for_reward, true);
        // With the default range of 0 to 10 the draw gives 0 to 9.
        const int coins = random_coins_or_not ? engine::random().range_int_exclusive(
                                                    random_range_start, random_range_end)
                                              : how_much_coins_to_give;
        level::show_text(coins_text, std::to_string(coins));
        engine::PrefStore& prefs = engine::prefs();
        // Near the top the total stops: 2147483640 plus 10 gives 2147483647.
        prefs.set(keys::total_coins, saturating_add(prefs.get(keys::total_coins), coins));
        // The coin counters on screen show the new balance at once.
        shop::redraw_counters();
    }
}

void reward_video_interface::panel_close_button() {
    node().set_active(false);
    set_active(panel_to_enable_for_reward, false);
}

}  // namespace game

using game::reward_video_interface;
ENGINE_REGISTER(reward_video_interface, engine::NodeScript) {
    r.field("is_double_coins", &reward_video_interface::is_double_coins);
    r.field("is_any_panel_to_enable", &reward_video_interface::is_any_panel_to_enable);
    r.field("random_coins_or_not", &reward_video_interface::random_coins_or_not);
    r.field("how_much_coins_to_give", &reward_video_interface::how_much_coins_to_give);
    r.field("random_range_start", &reward_video_interface::random_range_start);
    r.field("random_range_end", &reward_video_interface::random_range_end);
    r.field("panel_to_enable_for_reward", &reward_video_interface::panel_to_enable_for_reward);
    r.field("coins_text", &reward_video_interface::coins_text);
    r.field("ingameGUI_script", &reward_video_interface::ingameGUI_script);
    r.method<&reward_video_interface::double_coins_pressed>("double_coins_pressed");
    r.method<&reward_video_interface::panel_close_button>("panel_close_button");
}
