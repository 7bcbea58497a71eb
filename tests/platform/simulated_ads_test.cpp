// The simulated ad networks: loading after a delay, the panel with its countdown and close
// button, the three outcomes, answers at a frame boundary, banners, and settings from the
// data directory and from the driver.
#include "platform/simulated_ads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/ui/button.h"
#include "tests/engine/core/world_fixture.h"

namespace test {

using engine::service::AdFormat;
using engine::service::AdOutcome;

// Holds a scratch directory for the settings file and a simulated ads service registered with the
// world. A test calls start first, then network for each network it uses; ads is only a borrowed
// pointer, since the world's services own the object.
class SimulatedAdsTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's
        // directories.
        dir = std::filesystem::temp_directory_path() /
              ("quelmoria_simads_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    // The service goes while the world still exists and before its settings directory is removed;
    // ads must not be used after this.
    void TearDown() override {
        world.services().discard<engine::service::Ads>();
        std::filesystem::remove_all(dir);
    }
    // With no text, no file is written and the defaults apply. The temporary stream closes at the
    // end of its statement, so the file is complete before the service is built with its path. A
    // repeated call rewrites the file and provides a new service.
    void start(const std::string& settings = {}) {
        if (!settings.empty()) std::ofstream(dir / "ad_settings.json") << settings;
        auto made = std::make_unique<platform::SimulatedAds>(dir / "ad_settings.json");
        ads = made.get();
        world.services().provide<engine::service::Ads>(std::move(made));
    }
    // Looks the network up by name and sets it up; a test can later reach the same one through
    // ads->network without setting it up again.
    engine::service::AdNetwork& network(const std::string& name) {
        engine::service::AdNetwork* n = ads->network(name);
        n->set_up(1, 1, engine::json::array());
        return *n;
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    platform::simulated_ad_panel* panel() const {
        return world.find_script<platform::simulated_ad_panel>();
    }
    // False both when there is no panel and when the button or one of its parents is inactive.
    bool close_shown() const {
        engine::SceneNode* b = panel() ? panel()->close_button.get() : nullptr;
        return b && b->active_in_hierarchy();
    }

    std::filesystem::path dir;
    platform::SimulatedAds* ads = nullptr;
    std::vector<AdOutcome> outcomes;
    // Appends each answer, so outcomes keeps the order of arrival and an empty list means that no
    // answer has come yet.
    std::function<void(AdOutcome)> record = [this](AdOutcome o) { outcomes.push_back(o); };
};

TEST_F(SimulatedAdsTest, AnInterstitialLoadsThenShowsItsPanelUntilClosed) {
    start(R"({"default": {"load_delay": 2, "countdown": 3}})");
    engine::service::AdNetwork& admob = network("Admob");
    // With a 2 s delay the ad is still loading at 1.5 s and ready at 2.5 s.
    seconds(1.5);
    EXPECT_FALSE(admob.ready(AdFormat::Interstitial)) << "still loading";
    seconds(1);
    ASSERT_TRUE(admob.ready(AdFormat::Interstitial));

    admob.show(AdFormat::Interstitial, record);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->network_text->text, "Admob");
    EXPECT_TRUE(panel()->interstitial_label.get()->active_self());
    EXPECT_FALSE(admob.ready(AdFormat::Interstitial)) << "a shown ad is used up";
    // Two of the three countdown seconds pass here; the next 1.1 s bring the total to 3.1 s and
    // the button appears.
    seconds(2);
    EXPECT_FALSE(close_shown()) << "the close button waits for the countdown";
    seconds(1.1);
    ASSERT_TRUE(close_shown());
    panel()->close_button.get()->get_script<engine::Button>()->press();
    EXPECT_TRUE(outcomes.empty()) << "answered at the frame boundary, not inside the tap";
    frames(1);
    EXPECT_EQ(outcomes, std::vector<AdOutcome>{AdOutcome::Completed});
    EXPECT_EQ(panel(), nullptr);
    // The next load starts without any call from the test and takes the same 2 s delay.
    seconds(2.1);
    EXPECT_TRUE(admob.ready(AdFormat::Interstitial)) << "the next one has loaded";
}

TEST_F(SimulatedAdsTest, ARewardedVideoPaysOnlyAfterItsCountdown) {
    start(R"({"default": {"load_delay": 0, "countdown": 4}})");
    engine::service::AdNetwork& unity = network("Unity");
    frames(1);
    // The first round closes after 1 s of the 4 s countdown and is skipped; the second closes
    // after 4.1 s and is completed. The zero load delay and the two frames at the end of each
    // round let the answer arrive and the next video load.
    for (const bool wait : {false, true}) {
        ASSERT_TRUE(unity.ready(AdFormat::Rewarded));
        unity.show(AdFormat::Rewarded, record);
        ASSERT_NE(panel(), nullptr);
        EXPECT_TRUE(close_shown()) << "a video may be closed at any time";
        seconds(wait ? 4.1 : 1);
        panel()->close_pressed();
        frames(2);
    }
    EXPECT_EQ(outcomes, (std::vector<AdOutcome>{AdOutcome::Skipped, AdOutcome::Completed}));
}

TEST_F(SimulatedAdsTest, OutcomesFromTheSettings) {
    // A network's entry overrides single fields, and the rest, such as the 2 s countdown, still
    // comes from "default".
    start(R"({"default": {"load_delay": 0, "countdown": 2},
              "networks": {"Vungle": {"outcome": "failed"}, "Chartboost": {"outcome": "skipped"},
                           "MoPub": {"auto_close": true}, "Heyzap": {"ready": false}}})");
    for (const char* name : {"Vungle", "Chartboost", "MoPub", "Heyzap"}) network(name);
    frames(1);
    EXPECT_FALSE(ads->network("Heyzap")->ready(AdFormat::Rewarded));
    // Showing an ad that is not ready answers Failed as well, just like a network whose outcome is
    // set to failed; both answers come at the next frame.
    ads->network("Heyzap")->show(AdFormat::Rewarded, record);
    ads->network("Vungle")->show(AdFormat::Rewarded, record);
    EXPECT_EQ(panel(), nullptr) << "a failed show has no panel";
    frames(1);
    EXPECT_EQ(outcomes, (std::vector<AdOutcome>{AdOutcome::Failed, AdOutcome::Failed}));
    outcomes.clear();
    ads->network("Chartboost")->show(AdFormat::Rewarded, record);
    // Half of the 2 s countdown is 1 s, so 1.1 s is enough for the panel to close itself.
    seconds(1.1);
    EXPECT_EQ(outcomes, std::vector<AdOutcome>{AdOutcome::Skipped}) << "closed half-way";
    outcomes.clear();
    ads->network("MoPub")->show(AdFormat::Rewarded, record);
    seconds(2.1);
    EXPECT_EQ(outcomes, std::vector<AdOutcome>{AdOutcome::Completed}) << "closes by itself";
}

TEST_F(SimulatedAdsTest, ABannerStaysUntilHidden) {
    start(R"({"default": {"load_delay": 0}})");
    engine::service::AdNetwork& fb = network("Facebook");
    frames(1);
    fb.show(AdFormat::Banner, record);
    frames(1);
    // A banner is answered as soon as it is up, not when it goes: it is still in the world after
    // this answer and leaves only after hide_banner.
    EXPECT_EQ(outcomes, std::vector<AdOutcome>{AdOutcome::Completed});
    auto* banner = world.find_script<platform::simulated_ad_banner>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->network_text->text, "Facebook");
    fb.hide_banner();
    frames(1);
    EXPECT_EQ(world.find_script<platform::simulated_ad_banner>(), nullptr);
}

TEST_F(SimulatedAdsTest, TheDriverChangesTheSettingsWhileTheGameRuns) {
    start();
    engine::service::AdNetwork& admob = network("Admob");
    seconds(1.1);
    EXPECT_TRUE(admob.ready(AdFormat::Banner)) << "defaults without a file";
    const engine::StaticValueInfo* value = engine::find_static_value("simulated_ads.settings");
    ASSERT_NE(value, nullptr);
    // The setter requires a resolver for node references; these settings hold none, so one that
    // returns an empty reference will do.
    struct NoRefs : engine::RefResolver {
        engine::NodeRef resolve_node(const engine::json&) override { return {}; }
    } none;
    value->set(engine::json::parse(R"({"networks": {"Admob": {"ready": false}}})"), none);
    // No frame runs between the change and this check: new settings count at once.
    EXPECT_FALSE(admob.ready(AdFormat::Banner));
    EXPECT_THROW(value->set(engine::json::parse(R"({"default": {"fill": 3}})"), none),
                 engine::FieldError);
    EXPECT_EQ(value->get()["networks"]["Admob"]["ready"], false)
        << "a refused change changes nothing";
    // A null entry removes the network's own settings, so the defaults apply again, and the ad is
    // ready without a new loading delay.
    value->set(engine::json::parse(R"({"networks": {"Admob": null}})"), none);
    EXPECT_TRUE(admob.ready(AdFormat::Banner));
}

TEST_F(SimulatedAdsTest, AFaultySettingsFileKeepsTheDefaultsWithOneWarning) {
    // The four faults are broken JSON, an outcome that does not exist, an unknown field and a top
    // level that is not an object. Clearing the log before each start makes the count cover that
    // one read.
    for (const char* text : {"{", R"({"default": {"outcome": "maybe"}})",
                             R"({"networks": {"Admob": {"colour": 1}}})", "[1]"}) {
        engine::clear_log();
        start(text);
        ASSERT_EQ(engine::log_lines().size(), 1u) << text;
        EXPECT_NE(engine::log_lines()[0].text.find("ad_settings.json"), std::string::npos);
        EXPECT_EQ(ads->settings_of("Admob").outcome, "completed");
    }
}

}  // namespace test
