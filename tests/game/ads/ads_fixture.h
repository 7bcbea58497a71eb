/*
 * Drives the ad manager with fakes that a test controls step by step. A show call on the manager
 * ends in a FakeNetwork, which notes the format and parks the callback until answer() runs it, so
 * the test chooses each outcome and the moment it arrives. The promotion events write into
 * `custom`, which reveals when the manager fell back to them. Readiness can be set before the
 * manager exists, because net() and the manager's own lookup reach the same fake by name.
 */
#pragma once
// The ad mediation against recording networks: each fake network is ready or not per kind
// of ad, records what it was asked to show and answers only when the test says so.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/services.h"
#include "engine/prefs/pref_store.h"
#include "engine/service/ads.h"
#include "engine/service/reachability.h"
#include "engine/ui/rect.h"
#include "game/ads/Advertisements.h"
#include "tests/engine/core/world_fixture.h"

namespace test {

class FakeNetwork : public engine::service::AdNetwork {
  public:
    // Indexed by the numeric value of AdFormat, so set_ready relies on banner, interstitial and
    // rewarded being 0, 1 and 2.
    bool ready_for[3] = {false, false, false};
    std::vector<engine::service::AdFormat> shown;
    std::vector<std::function<void(engine::service::AdOutcome)>> waiting;
    // -1 means that no consent has been handed over yet, which keeps it apart from the stored
    // values.
    int consent = -1, ccpa_consent = -1, hides = 0;

    void set_up(int c, int ccpa, const engine::json&) override { set_consent(c, ccpa); }
    void set_consent(int c, int ccpa) override {
        consent = c;
        ccpa_consent = ccpa;
    }
    bool ready(engine::service::AdFormat f) const override {
        return ready_for[static_cast<int>(f)];
    }
    void show(engine::service::AdFormat f,
              std::function<void(engine::service::AdOutcome)> done) override {
        shown.push_back(f);
        waiting.push_back(std::move(done));
    }
    void hide_banner() override { ++hides; }
    void set_ready(bool banner, bool interstitial, bool rewarded) {
        ready_for[0] = banner;
        ready_for[1] = interstitial;
        ready_for[2] = rewarded;
    }
    // Answers the oldest request.
    void answer(engine::service::AdOutcome outcome) {
        // ASSERT leaves only this method; the calling test goes on with the failure recorded.
        ASSERT_FALSE(waiting.empty());
        // Taken out of the queue before it runs: the callback may ask this same network for
        // another ad, and the push_back in show() could move the element being called.
        auto done = std::move(waiting.front());
        waiting.erase(waiting.begin());
        done(outcome);
    }
};

class FakeReachability : public engine::service::Reachability {
  public:
    bool is_online = true;
    bool online() const override { return is_online; }
};

class FakeAds : public engine::service::Ads {
  public:
    std::map<std::string, FakeNetwork> networks;
    engine::service::AdNetwork* network(const std::string& name) override {
        // Creates the fake on first request, so the result is never null. A std::map doesn't move
        // its elements, so pointers already handed out stay valid as networks are added.
        return &networks[name];
    }
};

// One network's place in the ranking: order and weight for banner, interstitial, rewarded.
struct Rank {
    game::AdNetworkId id;
    int banner_order = 0, interstitial_order = 0, rewarded_order = 0;
    int banner_weight = 0, interstitial_weight = 0, rewarded_weight = 0;
};

// Only the Android columns are filled; the other platforms keep their defaults. The same kind
// applies to all three ad types.
inline game::AdMediationSettings settings_of(const std::vector<Rank>& ranks,
                                             game::MediationKind kind) {
    game::AdMediationSettings s;
    s.bannerMediation = s.interstitialMediation = s.rewardedMediation = kind;
    for (const Rank& r : ranks) {
        s.advertiserSettings.push_back({r.id, true, {}});
        game::NetworkRanking n;
        n.advertiser = r.id;
        n.bannerSettings.orderAndroid = r.banner_order;
        n.bannerSettings.weightAndroid = r.banner_weight;
        n.interstitialSettings.orderAndroid = r.interstitial_order;
        n.interstitialSettings.weightAndroid = r.interstitial_weight;
        n.rewardedSettings.orderAndroid = r.rewarded_order;
        n.rewardedSettings.weightAndroid = r.rewarded_weight;
        s.mediationSettings.push_back(n);
    }
    return s;
}

class AdsTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        world.services().lend<engine::service::Ads>(&fake);
        world.services().lend<engine::service::Reachability>(&reachability);
        // The Rect does no layout here; it only serves as the script that owns the three hooks.
        hook_owner = world.create_node("Promotion views")->add_script<engine::Rect>();
        game::Advertisements::On_Show_Custom_Interstitial.add(
            hook_owner, [this] { custom.push_back("interstitial"); });
        game::Advertisements::On_Show_Custom_Banner.add(hook_owner,
                                                        [this] { custom.push_back("banner"); });
        game::Advertisements::On_Hide_Custom_Banner.add(
            hook_owner, [this] { custom.push_back("hide banner"); });
    }
    // The events are static and their callbacks capture this fixture, so they must be unhooked
    // before it is destroyed.
    void TearDown() override {
        game::Advertisements::On_Show_Custom_Interstitial.remove(hook_owner);
        game::Advertisements::On_Show_Custom_Banner.remove(hook_owner);
        game::Advertisements::On_Hide_Custom_Banner.remove(hook_owner);
    }
    game::Advertisements* manager(const std::vector<Rank>& ranks,
                                  game::MediationKind kind = game::MediationKind::OrderMediation) {
        game::Advertisements* m = game::Advertisements::Instance();
        m->Initialize(settings_of(ranks, kind));
        return m;
    }
    FakeNetwork& net(game::AdNetworkId id) { return fake.networks[game::enum_name(id)]; }
    // Matches part of a line at any log level, so clear the log first when an earlier line could
    // match.
    bool logged(const std::string& text) const {
        for (const auto& l : engine::log_lines())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }

    FakeAds fake;
    FakeReachability reachability;
    std::vector<std::string> custom;  // the promotion hooks raised, in order
    engine::NodeScript* hook_owner = nullptr;
    engine::PrefStore& store = engine::prefs();
};

}  // namespace test
