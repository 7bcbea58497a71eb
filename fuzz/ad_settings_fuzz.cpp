// The ad mediation's settings, its external ranking file and the simulated networks'
// behaviour file from untrusted bytes. Each reader either refuses the text with a message or
// gives records whose enumerations are in range and whose weights cannot make the draw
// meaningless; the first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "game/ads/ad_types.h"
#include "platform/simulated_ads.h"

namespace {

template <class E>
void check_enum(E value) {
    const int i = static_cast<int>(value);
    if (i < 0 || static_cast<size_t>(i) >= enum_names(E{}).count) std::abort();
}

void check_ranking(const game::NetworkRanking& r) {
    check_enum(r.advertiser);
    for (const game::AdTypeRanking* t :
         {&r.bannerSettings, &r.interstitialSettings, &r.rewardedSettings}) {
        check_enum(t->adType);
        if (t->weightAndroid < 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::set_log_echo(false), true);
    (void)quiet;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 3) {
        case 0:
            if (const auto s = game::parse_ad_settings(text, "AdSettingsData.json", error)) {
                for (const game::NetworkEntry& e : s->advertiserSettings) check_enum(e.advertiser);
                for (const game::NetworkRanking& r : s->mediationSettings) check_ranking(r);
                check_enum(s->bannerMediation);
                (void)game::platform_ids_json(s->platform_ids_of(game::AdNetworkId::Admob));
            } else if (error.empty()) {
                std::abort();
            }
            break;
        case 1:
            if (const auto o = game::parse_mediation_override(text, "override.json", error)) {
                for (const game::NetworkRanking& r : o->advertisers) check_ranking(r);
                check_enum(o->interstitialMediation);
            } else if (error.empty()) {
                std::abort();
            }
            break;
        default:
            if (!platform::parse_ad_settings_text(text, "ad_settings.json", error) && error.empty())
                std::abort();
            break;
    }
    return 0;
}
