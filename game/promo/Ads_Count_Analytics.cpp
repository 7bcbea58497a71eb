/*
 * Turns an ad kind into an analytics event: Push_Ad_Data finds the kind's row in a table, sends
 * the stored count through the fetcher and then raises it. The fetcher is looked up on start, and
 * again at a push while the reference is empty.
 */
#include "game/promo/Ads_Count_Analytics.h"

#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/analytics_support.h"

namespace game {
namespace {

// One row ties a kind to its stored counter and its event suffix, so a further kind needs only a
// row in kKinds.
struct AdKind {
    const char* kind;
    const engine::PrefKey<int>& counter;
    const char* suffix;
};
constexpr AdKind kKinds[] = {{"admob", keys::Admob_ad_count, "_For_Admob"},
                             {"unity", keys::Unity_ad_count, "_For_Unity"},
                             {"home", keys::Home_ad_count, "_For_Home"},
                             {"reward", keys::Reward_ad_count, "_For_Reward"}};

}  // namespace

void Ads_Count_Analytics::on_start() {
    server_script = promo::find_fetcher();
}

void Ads_Count_Analytics::Push_Ad_Data(const std::string& kind) {
    if (!server_script) server_script = promo::find_fetcher();
    const Get_Data_From_Server* fetcher = server_script.get();
    // Without a fetcher the impression is neither reported nor counted.
    if (!fetcher) return;
    for (const AdKind& k : kKinds) {
        if (kind != k.kind) continue;
        auto& prefs = engine::prefs();
        const int count = prefs.get(k.counter);
        promo::send_event(*fetcher, k.suffix, "_Ad_count", count);
        prefs.set(k.counter, count + 1);
        return;
    }
}

}  // namespace game

using game::Ads_Count_Analytics;
ENGINE_REGISTER(Ads_Count_Analytics, engine::NodeScript) {
    r.field("server_script", &Ads_Count_Analytics::server_script);
    r.method<&Ads_Count_Analytics::Push_Ad_Data>("Push_Ad_Data");
}
