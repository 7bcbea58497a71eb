#pragma once
// The ad mediation's enumerations and records: the designer's settings ("AdSettingsData",
// content/ads/AdSettingsData.json) and the external ranking file that can replace their
// rankings at start-up. Enumerations are stored and compared as integers and written by
// name in log lines.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/codec.h"

namespace game {

enum class AdNetworkId {
    Admob,
    Vungle,
    AdColony,
    Chartboost,
    Unity,
    Heyzap,
    AppLovin,
    Facebook,
    MoPub,
    IronSource
};
ENGINE_ENUM_NAMES(AdNetworkId, "Admob", "Vungle", "AdColony", "Chartboost", "Unity", "Heyzap",
                  "AppLovin", "Facebook", "MoPub", "IronSource");
inline constexpr int kAdNetworkCount = 10;

enum class SupportedAdTypes { None, Banner, Interstitial, Rewarded };
ENGINE_ENUM_NAMES(SupportedAdTypes, "None", "Banner", "Interstitial", "Rewarded");

enum class MediationKind { OrderMediation, PercentMediation };
ENGINE_ENUM_NAMES(MediationKind, "OrderMediation", "PercentMediation");

enum class UserConsent { Unset, Accept, Deny };
ENGINE_ENUM_NAMES(UserConsent, "Unset", "Accept", "Deny");

enum class BannerPosition { TOP, BOTTOM };
ENGINE_ENUM_NAMES(BannerPosition, "TOP", "BOTTOM");

enum class BannerType { Banner, SmartBanner };
ENGINE_ENUM_NAMES(BannerType, "Banner", "SmartBanner");

enum class AdPlatform { Android, iOS, Windows };
ENGINE_ENUM_NAMES(AdPlatform, "Android", "iOS", "Windows");

// The name of an enumeration value, or its number when it has none (a value read from a
// file is range-checked, so that only shows a fault).
template <class E>
std::string enum_name(E value) {
    const engine::EnumNameList names = enum_names(E{});
    const int i = static_cast<int>(value);
    return i >= 0 && static_cast<size_t>(i) < names.count ? names.names[i] : std::to_string(i);
}

struct NetworkUnitId {
    std::string id;
    std::string displayName;
    bool notRequired = false;
};

struct NetworkPlatformIds {
    AdPlatform platform = AdPlatform::Android;
    bool enabled = false;
    std::string appId;
    NetworkUnitId idBanner, idInterstitial, idRewarded;
    bool hasBanner = false, hasInterstitial = false, hasRewarded = false;
    bool directedForChildren = false;
};

struct NetworkEntry {
    AdNetworkId advertiser = AdNetworkId::Admob;
    bool useSDK = false;
    std::vector<NetworkPlatformIds> platformSettings;
};

// Orders and weights per platform; this build reads the Android ones (0: not used for the
// ad type). The percent values are carried for the settings' own sake.
struct AdTypeRanking {
    SupportedAdTypes adType = SupportedAdTypes::None;
    int orderAndroid = 0, orderiOS = 0, orderWindows = 0;
    int weightAndroid = 0, weightiOS = 0, weightWindows = 0;
    int percentAndroid = 0, percentiOS = 0, percentWindows = 0;
};

struct NetworkRanking {
    AdNetworkId advertiser = AdNetworkId::Admob;
    std::string advertiserName;
    AdTypeRanking bannerSettings, interstitialSettings, rewardedSettings;

    const AdTypeRanking& settings_for(SupportedAdTypes type) const;
};

struct AdMediationSettings {
    std::vector<NetworkEntry> advertiserSettings;
    std::vector<NetworkRanking> mediationSettings;
    bool debugMode = false;
    bool canShowBanner = true;
    MediationKind bannerMediation = MediationKind::OrderMediation;
    MediationKind interstitialMediation = MediationKind::OrderMediation;
    MediationKind rewardedMediation = MediationKind::OrderMediation;
    std::string externalFileUrl;

    // The first ranking of that network, or null.
    const NetworkRanking* ranking_of(AdNetworkId network) const;
    // The platform ids of the network's first entry (empty when it has none).
    std::vector<NetworkPlatformIds> platform_ids_of(AdNetworkId network) const;
};

// The external ranking file.
struct MediationOverride {
    MediationKind bannerMediation = MediationKind::OrderMediation;
    MediationKind interstitialMediation = MediationKind::OrderMediation;
    MediationKind rewardedMediation = MediationKind::OrderMediation;
    std::vector<NetworkRanking> advertisers;
};

// Readers of the two files. A fault gives nothing and sets `error` to a line naming the
// file, the place and the field; nothing of a faulty file is used.
std::optional<AdMediationSettings> parse_ad_settings(const std::string& text,
                                                     const std::string& file, std::string& error);
std::optional<MediationOverride> parse_mediation_override(const std::string& text,
                                                          const std::string& file,
                                                          std::string& error);

// The platform ids as the network's SDK receives them.
engine::json platform_ids_json(const std::vector<NetworkPlatformIds>& ids);

}  // namespace game
