#pragma once
// One advertising network as the mediation manager drives it: a component on the manager's
// node that turns the manager's operations into calls of the network's outside service
// (engine/service/ads.h) and keeps the banner-tried mark the banner retry chain reads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/service/ads.h"
#include "game/ads/ad_types.h"

namespace game {

class AdNetworkAdapter : public engine::NodeScript {
    ENGINE_SCRIPT(AdNetworkAdapter)
  public:
    using BannerResult = std::function<void(bool shown, BannerPosition, BannerType)>;

    AdNetworkId advertiser = AdNetworkId::Admob;

    void SetUp(UserConsent consent, UserConsent ccpa_consent,
               const std::vector<NetworkPlatformIds>& platform_ids);
    bool RewardedReady() const;
    void ShowRewarded(std::function<void(bool completed)> done);
    void ShowRewarded(std::function<void(bool completed, const std::string& network)> done);
    bool InterstitialReady() const;
    void ShowInterstitialAd(std::function<void()> closed);
    void ShowInterstitialAd(std::function<void(const std::string& network)> closed);
    bool BannerReady() const;
    void ShowBannerAd(BannerPosition position, BannerType type, BannerResult result);
    void HideBannerAd();
    bool BannerTried() const { return banner_tried_; }
    void ClearBannerTried() { banner_tried_ = false; }
    void SetConsent(UserConsent consent, UserConsent ccpa_consent);

    std::string name() const { return enum_name(advertiser); }
    // The text form in the manager's debug lines: the node and the network.
    std::string text_form() const;

  private:
    engine::service::AdNetwork* network() const;
    // Reports a shown ad to the impression counters (only the Unity network does).
    void report_impression(const char* kind) const;

    bool banner_tried_ = false;
    // Callbacks handed to the service hold this, so an answer that arrives after the
    // adapter is gone is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
