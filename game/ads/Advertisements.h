#pragma once
// The ad mediation manager: one per run, on its own node "VizorAdsScripts" that it makes on
// first use (Instance) and keeps across scene loads. For every banner, interstitial and
// rewarded video it picks one network among those the settings switch on, by a fixed order
// or by a weighted draw; with no network ready it hands interstitials and banners to the
// publisher's own promotion views through three hook lists. It also keeps the consent
// answers and the removal of ads in the preference store, and takes a newer ranking from an
// external file once, shortly after start-up.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "game/ads/ad_types.h"
#include "game/core/ad_fallbacks.h"

namespace game {

class AdNetworkAdapter;

struct Advertiser {
    AdNetworkAdapter* advertiserScript = nullptr;
    AdNetworkId advertiser = AdNetworkId::Admob;
    NetworkRanking mediationSettings;
    std::vector<NetworkPlatformIds> platformSettings;

    const AdTypeRanking& ranking(SupportedAdTypes type) const {
        return mediationSettings.settings_for(type);
    }
};

class Advertisements : public engine::NodeScript {
    ENGINE_SCRIPT(Advertisements)
  public:
    // Hooks the promotion views add themselves to while they are enabled
    // (game/core/ad_fallbacks.h), raised when no network has an ad.
    using Show_Custom_Interstitial = FallbackList;
    using Hide_Custom_Banner = FallbackList;
    static inline Show_Custom_Interstitial& On_Show_Custom_Interstitial =
        game::On_Show_Custom_Interstitial();
    static inline Hide_Custom_Banner& On_Hide_Custom_Banner = game::On_Hide_Custom_Banner();
    static inline Hide_Custom_Banner& On_Show_Custom_Banner = game::On_Show_Custom_Banner();

    // The settings resource, under content/.
    static constexpr const char* kSettingsFile = "ads/AdSettingsData.json";

    static inline Advertisements* instance = nullptr;
    static inline engine::NodeRef go;
    // The manager of the running game, made with its node on first use.
    static Advertisements* Instance();

    std::vector<Advertiser> allAdvertisers;
    std::vector<Advertiser> bannerAdvertisers, interstitialAdvertisers, rewardedAdvertisers;
    MediationKind bannerMediation = MediationKind::OrderMediation;
    MediationKind interstitialMediation = MediationKind::OrderMediation;
    MediationKind rewardedMediation = MediationKind::OrderMediation;
    bool isBannerOnScreen = false;
    bool hideBanners = false;
    bool debug = false;
    bool canShowAdNetworkBanner = false;
    AdMediationSettings adSettings;
    // Set by Initialize; the manager lives for the whole run, so this is once per run.
    bool initialized = false;

    void Initialize();
    // The same with settings given directly (tests, or a build that embeds them).
    void Initialize(const AdMediationSettings& settings);

    void SetUserConsent(bool accept);
    void SetCCPAConsent(bool accept);
    void UpdateUserConsent();
    UserConsent GetConsent(const std::string& fileName) const;
    bool UserConsentWasSet() const;

    void RemoveAds(bool remove);
    bool CanShowAds() const;

    void ShowInterstitial(std::function<void()> onClosed = {});
    void ShowInterstitial(std::function<void(const std::string&)> onClosed);
    void ShowInterstitial(AdNetworkId advertiser, std::function<void()> onClosed = {});
    void ShowRewardedVideo(std::function<void(bool)> CompleteMethod);
    void ShowRewardedVideo(std::function<void(bool, const std::string&)> CompleteMethod);
    void ShowRewardedVideo(AdNetworkId advertiser,
                           std::function<void(bool, const std::string&)> CompleteMethod);
    void ShowBanner(BannerPosition position, BannerType bannerType);
    void ShowBanner(AdNetworkId advertiser, BannerPosition position, BannerType bannerType);
    void HideBanner();

    bool IsInterstitialAvailable() const;
    bool IsRewardVideoAvailable() const;
    bool IsBannerAvailable() const;
    bool IsBannerOnScreen() const { return isBannerOnScreen; }
    bool is_internet_avail() const;

    void show_custom_inst();
    void show_custom_banner();
    void hide_custom_banner();

    AdNetworkAdapter* GetInterstitialAdvertiser();
    AdNetworkAdapter* UseOrder(const std::vector<Advertiser>& advertisers,
                               SupportedAdTypes adType) const;
    AdNetworkAdapter* UsePercent(const std::vector<Advertiser>& advertisers,
                                 SupportedAdTypes adType);
    void LoadBanner(BannerPosition position, BannerType bannerType, bool specificAdvertiser,
                    AdNetworkId advertiser);
    void BannerDisplayedResult(bool succesfullyDisplayed, BannerPosition position,
                               BannerType bannerType);
    void ApplySettings();
    void LoadFile();
    void UpdateSettings(const MediationOverride& adOrder);

    const std::vector<Advertiser>& GetAllAdvertisers() const { return allAdvertisers; }
    const std::vector<Advertiser>& GetBannerAdvertisers() const { return bannerAdvertisers; }
    const std::vector<Advertiser>& GetInterstitialAdvertisers() const {
        return interstitialAdvertisers;
    }
    const std::vector<Advertiser>& GetRewardedAdvertisers() const { return rewardedAdvertisers; }
    void DisplayAdvertisers(const std::vector<Advertiser>& advertisers) const;

    // What buttons, messages and the driver reach by name.
    void show_banner_bottom() { ShowBanner(BannerPosition::BOTTOM, BannerType::SmartBanner); }
    void show_interstitial_any() { ShowInterstitial(); }

  protected:
    void on_create() override;
    void on_destroy() override;

  private:
    // The external ranking file, read once after start-up.
    engine::Task load_external_file();
    // A line for the engine's log, and for the on-screen log when `screen` is set (with
    // its own wording when `screen_text` is given).
    void write_line(const std::string& text, bool screen, const std::string& screen_text = {});
    bool is_ready(const Advertiser& a, SupportedAdTypes type) const;
    const Advertiser* first_of(const std::vector<Advertiser>& list, AdNetworkId network) const;
};

// The Android order or weight of an ad type, as the picks read it.
int ranking_key(const Advertiser& a, SupportedAdTypes type, MediationKind kind);

}  // namespace game
