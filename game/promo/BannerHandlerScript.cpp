/*
 * Opens or closes the promotion banner whenever its panel is enabled. The banner script comes from
 * the scene or, if unassigned, from a lookup by tag whose result is kept for later enables.
 */
#include "game/promo/BannerHandlerScript.h"

#include "engine/core/log.h"
#include "game/core/ad_fallbacks.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/promo/custom_banner_timer.h"
#include "game/promo/view_support.h"

namespace game {

void BannerHandlerScript::on_enable() {
    if (!banner_script) {
        const std::string text = "Banner Script has not been assigned to " + node().name() +
                                 ", trying to get it from tag";
        engine::log_info(text);
        promo::debug_error(text);
        engine::SceneNode* holder = tagged(tags::custom_banner_timer);
        if (!holder) {
            engine::log_info("Could not find custom_banner_timer tag on any gameobject");
            // banner_script stays empty on this and the next early return, so the next enable
            // repeats the lookup.
            return;
        }
        auto* found = holder->get_script<custom_banner_timer>();
        if (!found) {
            engine::log_info("Could not find custom_banner_timer script on it's gameobject");
            return;
        }
        banner_script = found;
    }
    // When this says no, the banner keeps the state the previous panel gave it. Otherwise one
    // reason to hide is enough, and it opens only if all three are absent.
    if (!promo::reachable()) return;
    custom_banner_timer* banner = banner_script.get();
    if (!banner) return;
    // After the removal of ads no panel brings the promotion banner back.
    if (IsBannerOnScreen() || hideOnThisPanel || !CanShowAds())
        banner->close_btn_banner();
    else
        banner->on_btn_banner();
}

}  // namespace game

using game::BannerHandlerScript;
ENGINE_REGISTER(BannerHandlerScript, engine::NodeScript) {
    r.field("hideOnThisPanel", &BannerHandlerScript::hideOnThisPanel);
    r.field("banner_script", &BannerHandlerScript::banner_script);
}
