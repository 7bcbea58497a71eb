// Where ads are asked for: the keyword of a preferred network, the release-date and
// country gates with their bypass and latch, the rewarded-video button's payments, and the
// external ranking file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "game/ads/ad_routines.h"
#include "game/ads/read_date.h"
#include "game/ads/reward_video_interface.h"
#include "game/level/InGameGUI.h"
#include "game/progress/preloadingscene.h"
#include "tests/game/ads/ads_fixture.h"

namespace test {

using game::AdNetworkId;
using Outcome = engine::service::AdOutcome;

// The release flag, the country bypass and the device date outlive a test, so they are reset
// around each one. Without that, a gate opened in one test would still be open in the next.
class PlacementTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        game::read_date::dev_release = false;
        game::preloadingscene::ignore_country = false;
    }
    void TearDown() override {
        game::read_date::dev_release = false;
        game::preloadingscene::ignore_country = false;
        engine::device().today.clear();
        AdsTest::TearDown();
    }
    // Runs the release check of a fresh checker on `today`.
    bool release_open(const std::string& today) {
        // The date must be set before the checker is created, because the result is read right
        // after add_script with no frame run.
        engine::device().today = today;
        // Cleared so that the result comes from this check alone. The stored dev_rel is left as it
        // is, which is what the latch test builds on.
        game::read_date::dev_release = false;
        auto* checker = world.create_node("Date checker")->add_script<game::read_date>();
        world.destroy(&checker->node());
        return game::read_date::dev_release;
    }
};

TEST_F(PlacementTest, KeywordsNameANetworkExactly) {
    EXPECT_EQ(game::ads::network_for_keyword("facebook"), AdNetworkId::Facebook);
    EXPECT_EQ(game::ads::network_for_keyword("applovin"), AdNetworkId::AppLovin);
    EXPECT_EQ(game::ads::network_for_keyword("Unity"), std::nullopt) << "case-sensitive";
    EXPECT_EQ(game::ads::network_for_keyword(""), std::nullopt);

    // "facebook" with Facebook ready goes there; not ready, the general choice.
    net(AdNetworkId::Admob).set_ready(false, true, false);
    net(AdNetworkId::Facebook).set_ready(false, true, false);
    // Admob ranks ahead of Facebook, so an ad that reaches Facebook proves that the keyword
    // overrode the order.
    manager({{AdNetworkId::Admob, 0, 1}, {AdNetworkId::Facebook, 0, 2}});
    game::ads::show_ad_without_date_checker("facebook");
    EXPECT_EQ(net(AdNetworkId::Facebook).shown.size(), 1u);
    net(AdNetworkId::Facebook).set_ready(false, false, false);
    game::ads::show_ad_without_date_checker("facebook");
    // The capital letter makes this no keyword, so the general choice applies. Together with the
    // call before it, Admob has two ads.
    game::ads::show_ad_without_date_checker("Unity");
    EXPECT_EQ(net(AdNetworkId::Admob).shown.size(), 2u);
}

// The gate needs the release flag, and a country other than the closed one unless the bypass is
// set. The country is compared exactly, so "pakistan" in lower case passes.
TEST_F(PlacementTest, GatedInterstitialsWaitForTheReleaseAndTheCountry) {
    net(AdNetworkId::Admob).set_ready(false, true, false);
    manager({{AdNetworkId::Admob, 0, 1}});
    const struct {
        bool released;
        const char* country;
        bool bypass;
        bool shown;
    } cases[] = {{false, "", false, false},
                 {true, "", false, true},
                 {true, "Pakistan", false, false},
                 {true, "Pakistan", true, true},
                 {true, "pakistan", false, true}};
    for (const auto& c : cases) {
        // The flag is set directly, without a checker, so the stored latch plays no part here.
        game::read_date::dev_release = c.released;
        store.set_string("which_country", c.country);
        game::preloadingscene::ignore_country = c.bypass;
        // Only the record is cleared. Requests from earlier rows stay unanswered, which doesn't
        // keep the manager from showing the next ad.
        net(AdNetworkId::Admob).shown.clear();
        game::ads::show_ad_with_date_checker("");
        EXPECT_EQ(net(AdNetworkId::Admob).shown.size(), c.shown ? 1u : 0u)
            << c.released << " '" << c.country << "' bypass " << c.bypass;
    }
}

// A scene started without the boot scene has no manager; hiding the banner still takes the
// promotion banner down, which shows itself when its view is created.
TEST_F(PlacementTest, HidingTheBannerWithoutAManagerHidesThePromotionBanner) {
    // Uses find_script because Instance() would create the very manager that has to be absent.
    ASSERT_EQ(world.find_script<game::Advertisements>(), nullptr);
    game::ads::Hide_Banner();
    EXPECT_EQ(custom, std::vector<std::string>{"hide banner"});
}

// The closed dates each try a different part of the comparison. 2016-05-27 is one day short;
// 2015-12-31 has a later month and day but an earlier year; 2016-04-30 has a later day but an
// earlier month. A check that compared the parts separately would open on the wrong one.
TEST_F(PlacementTest, ReleaseCheckOpensOnTheReleaseDayAndLatches) {
    // Release date 28 May 2016 by default.
    EXPECT_FALSE(release_open("2016-05-27"));
    EXPECT_FALSE(store.get_int("dev_rel")) << "seeded 0, nothing stored before the date";
    EXPECT_FALSE(release_open("2015-12-31"));
    EXPECT_FALSE(release_open("2016-04-30"));
    store.set_string("which_country", "Pakistan");
    EXPECT_FALSE(release_open("2020-01-01")) << "the closed country keeps it shut";
    // A start refused because of the country must not set the latch, or the next start would open
    // regardless.
    EXPECT_EQ(store.get_int("dev_rel"), 0);
    store.set_string("which_country", "");
    EXPECT_TRUE(release_open("2016-05-28")) << "the release day itself";
    EXPECT_EQ(store.get_int("dev_rel"), 1);
    // The latch opens it at every later start, whatever the date and the country.
    store.set_string("which_country", "Pakistan");
    // Date and country both speak against opening and the flag was reset, so only the stored
    // dev_rel of 1 can have opened it.
    EXPECT_TRUE(release_open("2000-01-01"));
}

TEST_F(PlacementTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    net(AdNetworkId::Unity).set_ready(false, false, true);
    manager({{AdNetworkId::Unity, 0, 0, 1}});
    engine::SceneNode* panel = world.create_node("Reward panel");
    // Starts hidden, so that finding it active later proves the payment opened it.
    panel->set_active(false);
    auto* button = world.create_node("Free coins")->add_script<game::reward_video_interface>();
    button->is_any_panel_to_enable = true;
    button->how_much_coins_to_give = 50;
    button->panel_to_enable_for_reward = panel->ref();
    store.set_int("total_coins", 10);

    // Neither outcome pays or opens the panel, and the button can be pressed again after each.
    for (const Outcome outcome : {Outcome::Skipped, Outcome::Failed}) {
        button->double_coins_pressed();
        net(AdNetworkId::Unity).answer(outcome);
        EXPECT_EQ(store.get_int("total_coins"), 10);
        EXPECT_FALSE(panel->active_self());
    }
    button->double_coins_pressed();
    net(AdNetworkId::Unity).answer(Outcome::Completed);
    // 10 coins plus the fixed reward of 50; the two unfinished videos added nothing.
    EXPECT_EQ(store.get_int("total_coins"), 60);
    EXPECT_TRUE(panel->active_self());
    // Closing hides the button along with the panel, so the button has to be activated again
    // before the random part.
    button->panel_close_button();
    EXPECT_FALSE(panel->active_self());
    EXPECT_FALSE(button->node().active_self());

    // Random payments stay below the end of the range.
    button->node().set_active(true);
    button->random_coins_or_not = true;
    engine::random().seed(7);
    // One slot for each amount from 0 to 10. The slot for 10 exists so that a payment at the
    // excluded end is counted and reported instead of written past the vector.
    std::vector<int> seen(11, 0);
    for (int i = 0; i < 300; ++i) {
        const int before = store.get_int("total_coins");
        button->double_coins_pressed();
        net(AdNetworkId::Unity).answer(Outcome::Completed);
        // The payment is the growth of the stored total: 60 before and 67 after would count in
        // slot 7. It is complete as soon as answer() returns, so no frame is needed.
        ++seen[static_cast<size_t>(store.get_int("total_coins") - before)];
    }
    EXPECT_EQ(seen[10], 0);
    // Seeing both 0 and 9 shows that the range is used from end to end; 0 is a valid payment.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[9], 0);
}

// The level's own 40 coins are paid a second time: the stored total goes from 100 to 140 and the
// level's count from 40 to 80.
TEST_F(PlacementTest, DoublingButtonHidesAtOnceAndPaysThroughTheLevel) {
    net(AdNetworkId::Unity).set_ready(false, false, true);
    manager({{AdNetworkId::Unity, 0, 0, 1}});
    auto* gui = world.create_node("Level controller")->add_script<game::InGameGUI>();
    gui->total_coins = 40;
    store.set_int("total_coins", 100);
    auto* button = world.create_node("Double coins")->add_script<game::reward_video_interface>();
    button->is_double_coins = true;
    button->double_coins_pressed();
    // Hidden by the press itself, while the video is still pending. The callback has to pay even
    // though its node is inactive by then.
    EXPECT_FALSE(button->node().active_self()) << "pays at most once per showing";
    net(AdNetworkId::Unity).answer(Outcome::Completed);
    EXPECT_EQ(store.get_int("total_coins"), 140);
    EXPECT_EQ(gui->total_coins, 80);
    // The test never assigns this reference; the button finds the level controller itself.
    EXPECT_EQ(button->ingameGUI_script.get(), gui);

    // On a phone the button shows only while a video is ready.
    engine::device().platform = engine::Platform::Android;
    net(AdNetworkId::Unity).set_ready(false, false, false);
    // Activating the node runs the check at once, and with no video ready the button switches
    // itself off again before the next line.
    button->node().set_active(true);
    EXPECT_FALSE(button->node().active_self());
    // The platform is shared by later tests. The check above is an EXPECT, so a failure there
    // still reaches this line.
    engine::device().platform = engine::Platform::Desktop;
}

class ExternalFileTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("quelmoria_ads_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "ads");
        engine::set_content_dir(dir);
    }
    void TearDown() override {
        // The engine stops pointing at the directory before it is deleted.
        engine::set_content_dir({});
        std::filesystem::remove_all(dir);
        AdsTest::TearDown();
    }
    game::Advertisements* with_file(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Initialize can read it.
        std::ofstream(dir / "ads" / "override.json") << text;
        // The built-in ranking puts Admob at 1 and Unity at 2. Tests tell from these numbers
        // whether the file was applied.
        auto settings = settings_of({{AdNetworkId::Admob, 1, 1, 1}, {AdNetworkId::Unity, 2, 2, 2}},
                                    game::MediationKind::OrderMediation);
        settings.externalFileUrl = "file://ads/override.json";
        game::Advertisements* m = game::Advertisements::Instance();
        m->Initialize(settings);
        // Lets the manager deal with the file before the caller looks at the lists.
        frames(2);
        return m;
    }
    // Builds one entry of the file. The same number goes into all nine order, weight and percent
    // fields of all three ad types, so an entry ranks alike whatever the platform or mediation
    // kind.
    static std::string ranking(int network, int order) {
        std::string t;
        for (const char* type : {"bannerSettings", "interstitialSettings", "rewardedSettings"}) {
            t += std::string(t.empty() ? "" : ", ") + "\"" + type + "\": {\"adType\": 1";
            for (const char* key :
                 {"orderAndroid", "orderiOS", "orderWindows", "weightAndroid", "weightiOS",
                  "weightWindows", "percentAndroid", "percentiOS", "percentWindows"})
                t += std::string(", \"") + key + "\": " + std::to_string(order);
            t += "}";
        }
        return "{\"advertiser\": " + std::to_string(network) + ", \"advertiserName\": \"n\", " + t +
               "}";
    }
    std::filesystem::path dir;
};

TEST_F(ExternalFileTest, ALaterEntryForTheSameNetworkWins) {
    // Network 0 appears with 5 and then with 3, and the 3 stays. Unity isn't in the file and keeps
    // its built-in 2, so it moves ahead. Network 9 has order 1 and would lead the list if it were
    // taken in, but the list still holds two networks.
    auto* m =
        with_file(R"({"bannerMediation": 0, "interstitialMediation": 1, "rewardedMediation": 0,
        "advertisers": [)" +
                  ranking(0, 5) + ", " + ranking(9, 1) + ", " + ranking(0, 3) + "]}");
    EXPECT_EQ(m->interstitialMediation, game::MediationKind::PercentMediation);
    ASSERT_EQ(m->bannerAdvertisers.size(), 2u);
    EXPECT_EQ(m->bannerAdvertisers[0].advertiser, AdNetworkId::Unity) << "order 2 before 3";
    EXPECT_EQ(m->bannerAdvertisers[1].mediationSettings.bannerSettings.orderAndroid, 3);
    EXPECT_TRUE(logged("PercentMediation")) << "the kind is written in every mode";
}

TEST_F(ExternalFileTest, AFaultyFileLeavesTheBuiltInRankingWithOneWarning) {
    // The third text lacks rewardedMediation and the fourth has a kind outside the enum. The last
    // one asks for kind 1 everywhere and starts with a complete entry, so applying it halfway
    // would show in bannerMediation.
    const std::string faults[] = {
        "", "{not json", R"({"bannerMediation": 0, "interstitialMediation": 0, "advertisers": []})",
        R"({"bannerMediation": 0, "interstitialMediation": 7, "rewardedMediation": 0, "advertisers": []})",
        // A bad second entry must not leave the first one applied.
        R"({"bannerMediation": 1, "interstitialMediation": 1, "rewardedMediation": 1, "advertisers": [)" +
            ranking(4, 1) + R"(, {"advertiser": 0}]})"};
    for (const std::string& text : faults) {
        // The log and the manager both start afresh for each text, so the count below belongs to
        // this file alone.
        engine::clear_log();
        world.destroy(&game::Advertisements::Instance()->node());
        frames(1);
        auto* m = with_file(text);
        EXPECT_EQ(m->bannerMediation, game::MediationKind::OrderMediation) << text;
        ASSERT_EQ(m->bannerAdvertisers.size(), 2u) << text;
        EXPECT_EQ(m->bannerAdvertisers[0].advertiser, AdNetworkId::Admob) << text;
        // Counted rather than searched for, so that reporting the same fault twice fails the test
        // as well.
        size_t warnings = 0;
        for (const auto& l : engine::log_lines())
            if (l.level == engine::LogLevel::Warning) {
                ++warnings;
                EXPECT_NE(l.text.find("override.json"), std::string::npos) << l.text;
            }
        EXPECT_EQ(warnings, 1u) << text;
    }
}

}  // namespace test
