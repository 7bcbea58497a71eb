#include "game/ads/ad_routines.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/ads/Advertisements.h"
#include "game/ads/read_date.h"
#include "game/core/ad_fallbacks.h"
#include "game/core/names.h"
#include "game/core/script_support.h"

namespace game::ads {

std::optional<AdNetworkId> network_for_keyword(const std::string& ad_is) {
    static const std::pair<const char*, AdNetworkId> kKeywords[] = {
        {"unity", AdNetworkId::Unity},   {"chartboost", AdNetworkId::Chartboost},
        {"admob", AdNetworkId::Admob},   {"facebook", AdNetworkId::Facebook},
        {"heyzap", AdNetworkId::Heyzap}, {"applovin", AdNetworkId::AppLovin}};
    for (const auto& [keyword, network] : kKeywords)
        if (ad_is == keyword) return network;
    return std::nullopt;
}

bool country_gate_closed() {
    return engine::prefs().get(keys::which_country) == "Pakistan" &&
           !static_flag(statics::preloadingscene_ignore_country);
}

namespace {
// The manager the boot scene started; a scene started on its own (a level from the command
// line) has none and asks for no ads, as a build without the boot scene's services would.
Advertisements* running_manager() {
    return engine::world().find_script<Advertisements>();
}
}  // namespace

void Show_Banner() {
    if (Advertisements* m = running_manager())
        m->ShowBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
}

void Hide_Banner() {
    if (Advertisements* m = running_manager())
        m->HideBanner();
    else
        // The promotion banner shows itself when its view is created, manager or not: a
        // scene started on its own must still be able to take it down for play.
        On_Hide_Custom_Banner().raise();
}

void show_ad_without_date_checker(const std::string& ad_is) {
    Advertisements* m = running_manager();
    if (!m) return;
    if (const std::optional<AdNetworkId> network = network_for_keyword(ad_is))
        m->ShowInterstitial(*network);
    else
        m->ShowInterstitial();
}

void show_ad_with_date_checker(const std::string& ad_is) {
    if (country_gate_closed() || !read_date::dev_release) return;
    show_ad_without_date_checker(ad_is);
}

void remove_ads(engine::NodeRef& ads_obj, bool& looked_up) {
    if (!looked_up) {
        looked_up = true;
        if (!ads_obj)
            if (engine::SceneNode* services = tagged(tags::ads_obj)) ads_obj = services->ref();
    }
    if (engine::SceneNode* services = ads_obj.get())
        engine::world().send(services, msg::buy_remove_ads);
}

}  // namespace game::ads
