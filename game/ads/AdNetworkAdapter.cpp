/*
 * Passes each ad operation to the outside service registered under this adapter's network name,
 * and does nothing, or answers "not ready", when the service has no such network. A show call
 * hands the service a callback that carries its own copies of what it needs, and the service's
 * outcome comes back through it as the caller's simpler answer. The one state that changes here is
 * the banner-tried mark, set by each banner attempt and left set until the owner clears it.
 */
#include "game/ads/AdNetworkAdapter.h"

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/promo/Ads_Count_Analytics.h"

namespace game {

// Looked up afresh on each call from the current value of advertiser, so the field may be set
// after the script is added. The result can be null, and each caller checks it.
engine::service::AdNetwork* AdNetworkAdapter::network() const {
    return engine::service::ads().network(name());
}

std::string AdNetworkAdapter::text_form() const {
    return node().name() + " (AdNetworkAdapter " + name() + ")";
}

void AdNetworkAdapter::report_impression(const char* kind) const {
    // Other networks return here, before the world is searched for the counter script.
    if (advertiser != AdNetworkId::Unity) return;
    if (auto* count = engine::world().find_script<Ads_Count_Analytics>()) count->Push_Ad_Data(kind);
}

void AdNetworkAdapter::SetUp(UserConsent consent, UserConsent ccpa_consent,
                             const std::vector<NetworkPlatformIds>& platform_ids) {
    // The service takes plain integers and one JSON text, so the enums and the platform id list
    // are converted at this border.
    if (engine::service::AdNetwork* n = network())
        n->set_up(static_cast<int>(consent), static_cast<int>(ccpa_consent),
                  platform_ids_json(platform_ids));
}

void AdNetworkAdapter::SetConsent(UserConsent consent, UserConsent ccpa_consent) {
    if (engine::service::AdNetwork* n = network())
        n->set_consent(static_cast<int>(consent), static_cast<int>(ccpa_consent));
}

bool AdNetworkAdapter::RewardedReady() const {
    const engine::service::AdNetwork* n = network();
    // A missing network counts as not ready, so the mediation passes over it without a separate
    // test.
    return n && n->ready(engine::service::AdFormat::Rewarded);
}

bool AdNetworkAdapter::InterstitialReady() const {
    const engine::service::AdNetwork* n = network();
    return n && n->ready(engine::service::AdFormat::Interstitial);
}

bool AdNetworkAdapter::BannerReady() const {
    const engine::service::AdNetwork* n = network();
    return n && n->ready(engine::service::AdFormat::Banner);
}

void AdNetworkAdapter::ShowRewarded(std::function<void(bool)> done) {
    // This is no recursion: the lambda takes two arguments, so only the overload with the network
    // name accepts it. The name is dropped on the way back.
    ShowRewarded([done = std::move(done)](bool completed, const std::string&) {
        if (done) done(completed);
    });
}

void AdNetworkAdapter::ShowRewarded(std::function<void(bool, const std::string&)> done) {
    engine::service::AdNetwork* n = network();
    if (!n) return;
    // The impression is counted before the show and only when an ad is ready; the show request
    // itself goes out either way.
    if (n->ready(engine::service::AdFormat::Rewarded)) report_impression("reward");
    // The network name is copied now and the adapter itself is not captured, so the callback can
    // run its first test even after the adapter is destroyed.
    n->show(engine::service::AdFormat::Rewarded,
            [alive = std::weak_ptr<bool>(alive_), done = std::move(done),
             network = name()](engine::service::AdOutcome outcome) {
                if (!alive.expired() && done)
                    done(outcome == engine::service::AdOutcome::Completed, network);
            });
}

void AdNetworkAdapter::ShowInterstitialAd(std::function<void()> closed) {
    ShowInterstitialAd([closed = std::move(closed)](const std::string&) {
        if (closed) closed();
    });
}

void AdNetworkAdapter::ShowInterstitialAd(std::function<void(const std::string&)> closed) {
    engine::service::AdNetwork* n = network();
    if (!n) return;
    if (n->ready(engine::service::AdFormat::Interstitial)) report_impression("unity");
    // The outcome is ignored: closed runs for any answer, so it tells the caller that the
    // interstitial is over, not that it was seen.
    n->show(engine::service::AdFormat::Interstitial,
            [alive = std::weak_ptr<bool>(alive_), closed = std::move(closed),
             network = name()](engine::service::AdOutcome) {
                if (!alive.expired() && closed) closed(network);
            });
}

void AdNetworkAdapter::ShowBannerAd(BannerPosition position, BannerType type, BannerResult result) {
    // Set before the service is asked, because a failed result can lead straight into the next
    // pick, which has to find this adapter already marked.
    banner_tried_ = true;
    engine::service::AdNetwork* n = network();
    if (!n) {
        // A network missing from this build cannot show one; the mark is already set, so
        // the retry that follows picks another network.
        if (result) result(false, position, type);
        return;
    }
    n->show(engine::service::AdFormat::Banner,
            [alive = std::weak_ptr<bool>(alive_), result = std::move(result), position,
             type](engine::service::AdOutcome outcome) {
                if (!alive.expired() && result)
                    result(outcome == engine::service::AdOutcome::Completed, position, type);
            });
}

void AdNetworkAdapter::HideBannerAd() {
    // Hiding leaves the tried mark as it is.
    if (engine::service::AdNetwork* n = network()) n->hide_banner();
}

}  // namespace game

using game::AdNetworkAdapter;
// Makes the network choice and the argument-free operations reachable by name; the operations that
// take callbacks or consent values are left to C++ callers.
ENGINE_REGISTER(AdNetworkAdapter, engine::NodeScript) {
    r.field("advertiser", &AdNetworkAdapter::advertiser);
    r.method<&AdNetworkAdapter::RewardedReady>("RewardedReady");
    r.method<&AdNetworkAdapter::InterstitialReady>("InterstitialReady");
    r.method<&AdNetworkAdapter::BannerReady>("BannerReady");
    r.method<&AdNetworkAdapter::HideBannerAd>("HideBannerAd");
    r.method<&AdNetworkAdapter::BannerTried>("BannerTried");
    r.method<&AdNetworkAdapter::ClearBannerTried>("ClearBannerTried");
}
