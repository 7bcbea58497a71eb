// The ad mediation manager: ranking, picks by order and by weight, removal, the
// promotion fallbacks, the banner retry chain and consent.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/device/device.h"
#include "game/ads/AdNetworkAdapter.h"
#include "tests/game/ads/ads_fixture.h"

namespace test {

using game::AdNetworkId;
using game::MediationKind;
using game::SupportedAdTypes;
using Outcome = engine::service::AdOutcome;

// Instance() creates the manager on demand and returns the same one afterwards; the static `go`
// refers to its node.
TEST_F(AdsTest, TheManagerMakesItsOwnNodeOnceAndKeepsIt) {
    game::Advertisements* m = game::Advertisements::Instance();
    EXPECT_EQ(m->node().name(), "VizorAdsScripts");
    EXPECT_EQ(game::Advertisements::Instance(), m);
    EXPECT_EQ(game::Advertisements::go.get(), &m->node());
    // Before Initialize every list is empty: interstitials go to the promotion, banners
    // too, rewarded videos do nothing.
    bool called = false;
    m->ShowInterstitial();
    m->ShowBanner(game::BannerPosition::BOTTOM, game::BannerType::SmartBanner);
    // With no network to ask, the callback isn't run at all, not even with false.
    m->ShowRewardedVideo([&](bool) { called = true; });
    EXPECT_EQ(custom, (std::vector<std::string>{"interstitial", "banner"}));
    EXPECT_FALSE(called);
}

// Unity is passed first on purpose, so that the network order can be told from the order of the
// settings. Banner weights 5 and 0 leave Unity alone; interstitial weights 2 and 7 put Admob
// first; rewarded weights 1 and 1 tie, and Admob comes first by network order.
TEST_F(AdsTest, ListsHoldTheRankedNetworksPerAdType) {
    // Weights 5 and 0: a zero leaves the network out of that list only.
    auto* m =
        manager({{AdNetworkId::Unity, 0, 0, 0, 5, 2, 1}, {AdNetworkId::Admob, 0, 0, 0, 0, 7, 1}},
                MediationKind::PercentMediation);
    ASSERT_EQ(m->allAdvertisers.size(), 2u);
    EXPECT_EQ(m->allAdvertisers[0].advertiser, AdNetworkId::Admob) << "network order";
    ASSERT_EQ(m->bannerAdvertisers.size(), 1u);
    EXPECT_EQ(m->bannerAdvertisers[0].advertiser, AdNetworkId::Unity);
    // Descending by weight; equal weights keep the network order.
    ASSERT_EQ(m->interstitialAdvertisers.size(), 2u);
    EXPECT_EQ(m->interstitialAdvertisers[0].advertiser, AdNetworkId::Admob);
    ASSERT_EQ(m->rewardedAdvertisers.size(), 2u);
    EXPECT_EQ(m->rewardedAdvertisers[0].advertiser, AdNetworkId::Admob);
    EXPECT_EQ(m->rewardedAdvertisers[1].advertiser, AdNetworkId::Unity);
}

// The lowest order number wins among the ready networks, and a tie goes to network order: 1/1
// gives Admob. Order 0 takes a network off the list, so 0/3 gives Unity although Admob is ready
// too.
TEST_F(AdsTest, OrderPicksTheFirstReadyNetwork) {
    const struct {
        int admob_order, unity_order;
        bool admob_ready, unity_ready;
        const char* expected;  // "" for none
    } cases[] = {{2, 1, true, true, "Unity"}, {2, 1, true, false, "Admob"},
                 {1, 1, true, true, "Admob"}, {1, 1, false, true, "Unity"},
                 {1, 2, false, false, ""},    {0, 3, true, true, "Unity"}};
    for (const auto& c : cases) {
        // Each row gets a fresh manager, so no list carries over from the row before. The fakes
        // live in the fixture and keep their flags, which is why both networks are set again
        // below.
        world.destroy(&game::Advertisements::Instance()->node());
        frames(1);
        net(AdNetworkId::Admob).set_ready(false, c.admob_ready, false);
        net(AdNetworkId::Unity).set_ready(false, c.unity_ready, false);
        auto* m = manager(
            {{AdNetworkId::Admob, 0, c.admob_order}, {AdNetworkId::Unity, 0, c.unity_order}});
        game::AdNetworkAdapter* pick = m->GetInterstitialAdvertiser();
        EXPECT_EQ(pick ? pick->name() : "", c.expected)
            << c.admob_order << "/" << c.unity_order << " ready " << c.admob_ready << c.unity_ready;
    }
}

TEST_F(AdsTest, WeightedDrawPicksByCumulativeWeight) {
    // Weights 3 (Admob) and 1 (Unity): draws 0, 1, 2 pick Admob and 3 picks Unity.
    net(AdNetworkId::Admob).set_ready(false, true, false);
    net(AdNetworkId::Unity).set_ready(false, true, false);
    auto* m = manager({{AdNetworkId::Admob, 0, 0, 0, 0, 3}, {AdNetworkId::Unity, 0, 0, 0, 0, 1}},
                      MediationKind::PercentMediation);
    // A fixed seed makes the count of Unity picks the same on every run.
    engine::random().seed(42);
    int unity = 0;
    for (int i = 0; i < 400; ++i) {
        // A copy of the shared generator, taken before the pick: drawing from it foretells the
        // manager's number without advancing the real one. This holds only while a pick makes
        // exactly one draw over the total weight, 3 + 1 = 4. A draw of 2 is below 3 and gives
        // Admob; 3 gives Unity.
        engine::Random twin = engine::random();
        const int r = twin.range_int_exclusive(0, 4);
        game::AdNetworkAdapter* pick = m->GetInterstitialAdvertiser();
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(pick->name(), r < 3 ? "Admob" : "Unity") << "draw " << r;
        unity += pick->advertiser == AdNetworkId::Unity;
    }
    // A quarter of 400 draws is 100, and the bounds leave 40 either way.
    EXPECT_GT(unity, 60);
    EXPECT_LT(unity, 140);
    // Only ready networks are in the draw.
    net(AdNetworkId::Admob).set_ready(false, false, false);
    // Admob's weight of 3 drops out of the total, so every draw lands on Unity.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(m->GetInterstitialAdvertiser()->name(), "Unity");
    net(AdNetworkId::Unity).set_ready(false, false, false);
    EXPECT_EQ(m->GetInterstitialAdvertiser(), nullptr);
}

TEST_F(AdsTest, InterstitialFallsBackToThePromotionOnlyWhenOnline) {
    auto* m = manager({{AdNetworkId::Admob, 1, 1, 1}});
    // Admob is ranked, but its fake starts with nothing ready. Both calls therefore find no
    // network, and only the reachability differs between them.
    reachability.is_online = false;
    m->ShowInterstitial();
    EXPECT_TRUE(custom.empty()) << "offline with nothing ready: nothing";
    reachability.is_online = true;
    m->ShowInterstitial();
    EXPECT_EQ(custom, std::vector<std::string>{"interstitial"});

    // A named network that is not ready gives the general choice.
    net(AdNetworkId::Unity);
    net(AdNetworkId::Admob).set_ready(false, true, false);
    // Facebook isn't in this ranking, so the request goes to Admob, the one network that is ready.
    m->ShowInterstitial(AdNetworkId::Facebook);
    ASSERT_EQ(net(AdNetworkId::Admob).shown.size(), 1u);
    int closed = 0;
    m->ShowInterstitial([&] { ++closed; });
    // Two interstitials are pending and answers go to the oldest first. This one belongs to the
    // request without a callback; the Skipped below closes the second, which counts as closing
    // too.
    net(AdNetworkId::Admob).answer(Outcome::Completed);
    net(AdNetworkId::Admob).answer(Outcome::Skipped);
    EXPECT_EQ(closed, 1) << "the close callback runs when the ad closes";
}

TEST_F(AdsTest, RemovedAdsStopInterstitialsAndBannersButNotRewardedVideos) {
    // Every format is ready, so an ad that isn't shown below can only be held back by the removal.
    net(AdNetworkId::Admob).set_ready(true, true, true);
    auto* m = manager({{AdNetworkId::Admob, 1, 1, 1}});
    m->RemoveAds(true);
    EXPECT_EQ(store.get_int("RemoveAds"), 1);
    EXPECT_FALSE(m->CanShowAds());
    // Drops anything raised by RemoveAds itself, so that the check below covers just the two show
    // calls.
    custom.clear();
    m->ShowInterstitial();
    m->ShowBanner(game::BannerPosition::BOTTOM, game::BannerType::SmartBanner);
    EXPECT_TRUE(net(AdNetworkId::Admob).shown.empty());
    EXPECT_TRUE(custom.empty()) << "not even the promotion views";
    EXPECT_FALSE(m->IsInterstitialAvailable());
    EXPECT_FALSE(m->IsBannerAvailable());
    EXPECT_TRUE(m->IsRewardVideoAvailable());

    std::vector<std::string> paid;
    // This overload also receives the name of the network that played the video.
    m->ShowRewardedVideo([&](bool done, const std::string& network) {
        if (done) paid.push_back(network);
    });
    net(AdNetworkId::Admob).answer(Outcome::Completed);
    EXPECT_EQ(paid, std::vector<std::string>{"Admob"});

    // Removal can be undone: the stored flag returns to 0 and ads are allowed again.
    m->RemoveAds(false);
    EXPECT_EQ(store.get_int("RemoveAds"), 0);
    EXPECT_TRUE(m->CanShowAds());
}

TEST_F(AdsTest, BannerRetryChainTriesEachNetworkThenThePromotion) {
    net(AdNetworkId::Admob).set_ready(true, false, false);
    net(AdNetworkId::Unity).set_ready(true, false, false);
    // Orders 1 and 2 fix the path of the chain: Admob, then Unity, then the promotion banner.
    auto* m = manager({{AdNetworkId::Admob, 1}, {AdNetworkId::Unity, 2}});
    m->ShowBanner(game::BannerPosition::BOTTOM, game::BannerType::SmartBanner);
    ASSERT_EQ(net(AdNetworkId::Admob).shown.size(), 1u);
    // The retry happens inside this answer, with no frame in between, so Unity's request can be
    // checked at once.
    net(AdNetworkId::Admob).answer(Outcome::Failed);
    ASSERT_EQ(net(AdNetworkId::Unity).shown.size(), 1u) << "the failed network is marked tried";
    // Both networks are now marked, so the chain ends at the promotion instead of returning to
    // Admob.
    net(AdNetworkId::Unity).answer(Outcome::Failed);
    EXPECT_EQ(custom, std::vector<std::string>{"banner"});
    EXPECT_FALSE(m->IsBannerOnScreen());

    // A new request clears the marks; a success hides the promotion banner.
    custom.clear();
    m->ShowBanner(game::BannerPosition::BOTTOM, game::BannerType::SmartBanner);
    net(AdNetworkId::Admob).answer(Outcome::Completed);
    EXPECT_EQ(custom, std::vector<std::string>{"hide banner"});
    EXPECT_TRUE(m->IsBannerOnScreen());

    // Hidden while a request is pending: the late failure stops the chain.
    m->ShowBanner(game::BannerPosition::BOTTOM, game::BannerType::SmartBanner);
    m->HideBanner();
    EXPECT_FALSE(m->IsBannerOnScreen());
    // Unity has no banner pending at this point, yet its count rises to 1: hiding isn't limited to
    // the network that was asked last.
    EXPECT_EQ(net(AdNetworkId::Unity).hides, 1);
    // Makes sure that the line looked for below comes from the late answer.
    engine::clear_log();
    net(AdNetworkId::Admob).answer(Outcome::Failed);
    EXPECT_TRUE(logged("Stop Loading Banners")) << "written in every mode";
    // Unity is still ready and its earlier request has been answered, so an empty queue proves
    // that the failure started no new request.
    EXPECT_TRUE(net(AdNetworkId::Unity).waiting.empty()) << "no retry";
}

// Consent lives in the preferences as a number: a refusal is stored as 2, and a missing key reads
// as Unset.
TEST_F(AdsTest, ConsentIsStoredAndHandedToEveryNetwork) {
    auto* m = game::Advertisements::Instance();
    EXPECT_FALSE(m->UserConsentWasSet());
    // Either key is enough for UserConsentWasSet, while GetConsent looks at the one key it is
    // given.
    store.set_int("CcpaConsent", 1);
    EXPECT_TRUE(m->UserConsentWasSet());
    EXPECT_EQ(m->GetConsent("UserConsent"), game::UserConsent::Unset) << "that key is missing";
    m->SetUserConsent(false);
    EXPECT_EQ(store.get_int("UserConsent"), 2);

    // The answers were stored before any network was set up, so Initialize has to pass them on:
    // the fake's -1 values become 2 and 1.
    m->Initialize(settings_of({{AdNetworkId::Admob, 1}, {AdNetworkId::IronSource, 1}},
                              MediationKind::OrderMediation));
    EXPECT_EQ(net(AdNetworkId::IronSource).consent, 2);
    EXPECT_EQ(net(AdNetworkId::IronSource).ccpa_consent, 1);
    m->SetCCPAConsent(false);
    EXPECT_EQ(store.get_int("CcpaConsent"), 2);
    EXPECT_EQ(net(AdNetworkId::Admob).ccpa_consent, 2) << "a later answer reaches the networks";
}

}  // namespace test
