#include "game/ads/ads_removed.h"

#include "engine/prefs/pref_store.h"
#include "game/core/ad_fallbacks.h"
#include "game/core/names.h"

namespace game::ads {

bool ads_removed() {
    return engine::prefs().get_int(shop::RemoveAds) == 1;
}

void set_ads_removed(bool removed) {
    engine::prefs().set_int(shop::RemoveAds, removed ? 1 : 0);
    // The promotion banner goes at once, with or without a manager to say so.
    if (removed) On_Hide_Custom_Banner().raise();
}

}  // namespace game::ads
