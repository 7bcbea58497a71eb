// The desktop's link and settings stand-ins: only the schemes the game uses are opened, and a
// malformed settings file keeps the defaults with a warning naming the file.
#include "platform/link_opener.h"

#include <gmock/gmock.h>

#include "engine/core/journal.h"
#include "engine/core/log.h"
#include "game/promo/promo_settings.h"
#include "tests/engine/core/world_fixture.h"

namespace test {

TEST(LinkOpener, OnlyTheGamesSchemesAreOpened) {
    struct Case {
        const char* url;
        bool opens;
    };
    // A good beginning is not enough: the address with a line break after its https start is
    // refused as a whole. Text with no scheme, such as a leading dash or an empty string, is
    // refused too.
    for (const Case& c :
         {Case{"https://store.example/apps/details?id=com.x", true},
          Case{"http://127.0.0.1:8765/privacy.html", true},
          Case{"itms-apps://apps.apple.com/app/id1", true},
          Case{"amzn://apps/android?p=com.x", true}, Case{"file:///etc/passwd", false},
          Case{"javascript:alert(1)", false}, Case{"--help", false},
          Case{"https://x/\n--version", false}, Case{"", false}})
        EXPECT_EQ(platform::is_openable_link(c.url), c.opens) << c.url;

    engine::World world;
    engine::set_log_echo(false);
    engine::clear_records();
    engine::clear_log();
    platform::DesktopLinks opener(false);
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_TRUE(opener.open("https://store.example/"));
    const auto& links = engine::recorded("links");
    // Both attempts are recorded, the refused one included, so the entries follow the order of the
    // calls.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]["opened"], false);
    EXPECT_EQ(links[1]["opened"], true);
    EXPECT_THAT(engine::log_lines().front().text, ::testing::HasSubstr("link refused"));
}

TEST(PromoSettings, AMalformedFileKeepsTheDefaultsAndNamesTheFile) {
    engine::World world;
    engine::set_log_echo(false);
    engine::clear_log();
    game::promo::PromoSettings s;
    // Both reads fill the same object. The first text is not JSON and changes nothing; the second
    // is judged field by field, so its one good address is taken while the two bad fields keep
    // their defaults.
    game::promo::read_promo_settings("{not json", "promo_settings.json", s);
    game::promo::read_promo_settings(
        R"({"local_server": "ftp://x/", "geo_ip_server": "http://10.0.0.1/geo/", "product_codes": ["Bad"]})",
        "data/promo_settings.json", s);
    // Compared with a fresh object, so the test follows the defaults if they change.
    EXPECT_EQ(s.local_server, game::promo::PromoSettings{}.local_server);
    EXPECT_EQ(s.geo_ip_server, "http://10.0.0.1/geo/");
    EXPECT_TRUE(s.product_codes.empty());
    const auto& lines = engine::log_lines();
    // One line comes from the first read and one from each bad field of the second, in that order.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0].text, ::testing::StartsWith("promo_settings.json: "));
    EXPECT_THAT(lines[1].text,
                ::testing::HasSubstr("data/promo_settings.json, field 'local_server'"));
    EXPECT_THAT(lines[2].text, ::testing::HasSubstr("field 'product_codes'"));
}

}  // namespace test
