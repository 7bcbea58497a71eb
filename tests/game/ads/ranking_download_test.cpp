// The external ranking file over HTTP from the project's loopback server: it replaces the
// built-in ranking, and a server that fails leaves the built-in one with one warning.
#include <gtest/gtest.h>

#include "game/ads/Advertisements.h"
#include "tests/game/promo/promo_fixture.h"

namespace test {

// Runs the manager against a real HTTP transfer instead of a file, using the server from
// PromoTest.
class RankingDownloadTest : public PromoTest {
  protected:
    game::Advertisements* start_with(promo_server::Mode mode) {
        put("ads/override.json", R"({"bannerMediation": 1, "interstitialMediation": 1,
            "rewardedMediation": 1, "advertisers": []})");
        // The server is started before its base address is read for the settings.
        serve(mode);
        // No networks and no kinds are set, so the manager begins with OrderMediation, and a
        // change to PercentMediation can only come from the file.
        game::AdMediationSettings s;
        s.externalFileUrl = server->base_url() + "ads/override.json";
        game::Advertisements* m = game::Advertisements::Instance();
        m->Initialize(s);
        return m;
    }
};

TEST_F(RankingDownloadTest, TheFileFromTheServerReplacesTheKinds) {
    game::Advertisements* m = start_with(promo_server::Mode::Serve);
    // The download finishes some time after Initialize returns, so the test keeps running until
    // the kind changes.
    EXPECT_TRUE(
        run_until([&] { return m->bannerMediation == game::MediationKind::PercentMediation; }));
}

TEST_F(RankingDownloadTest, AFailingServerLeavesTheBuiltInRanking) {
    for (const auto mode :
         {promo_server::Mode::NotFound, promo_server::Mode::Garbage, promo_server::Mode::Timeout}) {
        engine::clear_log();
        // Looks for an existing manager instead of calling Instance(), which would create one just
        // to destroy it on the first pass.
        if (game::Advertisements* old = world.find_script<game::Advertisements>())
            world.destroy(&old->node());
        frames(1);
        game::Advertisements* m = start_with(mode);
        // A failure, a timeout above all, shows up late, so the warning is the signal that the
        // attempt is over. Checking the kind earlier would pass without proving anything.
        const auto warned = [] {
            for (const auto& l : engine::log_lines())
                if (l.level == engine::LogLevel::Warning) return true;
            return false;
        };
        EXPECT_TRUE(run_until(warned)) << static_cast<int>(mode);
        EXPECT_EQ(m->bannerMediation, game::MediationKind::OrderMediation);
        // The wait ends at the first warning; the count then makes sure that it is the only one.
        size_t warnings = 0;
        for (const auto& l : engine::log_lines())
            if (l.level == engine::LogLevel::Warning) {
                ++warnings;
                EXPECT_NE(l.text.find("override.json"), std::string::npos) << l.text;
            }
        EXPECT_EQ(warnings, 1u);
    }
}

}  // namespace test
