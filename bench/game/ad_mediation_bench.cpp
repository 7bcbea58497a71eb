// The ad mediation's picks with all ten networks ranked and ready: one interstitial pick by
// weight and by order, and the parse of the shipped ranking settings.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/service/ads.h"
#include "game/ads/Advertisements.h"

namespace {

// A network that accepts every call and can serve any format at once. show drops its callback, so
// no outcome is ever reported.
class ReadyNetwork : public engine::service::AdNetwork {
  public:
    void set_up(int, int, const engine::json&) override {}
    void set_consent(int, int) override {}
    bool ready(engine::service::AdFormat) const override { return true; }
    void show(engine::service::AdFormat, std::function<void(engine::service::AdOutcome)>) override {
    }
    void hide_banner() override {}
};

// Creates a network the first time its name is asked for, so no name is refused. A std::map does
// not move its elements, so pointers handed out earlier stay valid as others are added.
class ReadyAds : public engine::service::Ads {
  public:
    engine::service::AdNetwork* network(const std::string& name) override {
        return &networks_[name];
    }

  private:
    std::map<std::string, ReadyNetwork> networks_;
};

// Gives every network both an order and a weight, so the same settings serve either kind of
// mediation. The stub service is lent before Initialize runs, and the returned object is the
// shared instance, not one the caller owns.
game::Advertisements* ten_networks(engine::World& world, ReadyAds& ads, game::MediationKind kind) {
    engine::set_log_echo(false);
    world.services().lend<engine::service::Ads>(&ads);
    game::AdMediationSettings s;
    s.interstitialMediation = kind;
    for (int id = 0; id < game::kAdNetworkCount; ++id) {
        const auto network = static_cast<game::AdNetworkId>(id);
        s.advertiserSettings.push_back({network, true, {}});
        game::NetworkRanking r;
        r.advertiser = network;
        // Order and weight run opposite ways: id 0 gets order 10 and weight 5, id 9 gets order 1
        // and weight 14. The ten weights add up to 95.
        r.interstitialSettings.orderAndroid = 10 - id;
        r.interstitialSettings.weightAndroid = 5 + id;
        s.mediationSettings.push_back(r);
    }
    game::Advertisements* m = game::Advertisements::Instance();
    m->Initialize(s);
    return m;
}

// The argument is cast straight to MediationKind, so the values 0 and 1 registered below must stay
// valid enumerators.
void BM_InterstitialPick(benchmark::State& state) {
    engine::World world;
    ReadyAds ads;
    game::Advertisements* m =
        ten_networks(world, ads, static_cast<game::MediationKind>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(m->GetInterstitialAdvertiser());
}
BENCHMARK(BM_InterstitialPick)->Arg(0)->Arg(1)->ArgName("percent");

void BM_ParseShippedSettings(benchmark::State& state) {
    // The file is read once, ahead of the loop, so only parsing is timed.
    const engine::FileText file =
        engine::read_content_file(game::Advertisements::kSettingsFile, engine::file_cap::settings);
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(game::parse_ad_settings(file.text, "AdSettingsData.json", error));
}
BENCHMARK(BM_ParseShippedSettings);

}  // namespace
