/*
 * Sets up a world with HTTP, analytics and link services, and a temporary folder that a local
 * server can offer as a promotion catalogue. The usual order is write_catalogue() or put() to fill
 * `root`, serve() to start the server and point the promo settings at it, then make_services() to
 * create the scripts that use them. The settings and the fetcher's counters are global, so SetUp
 * resets them for each test and TearDown restores the settings.
 */
#include "tests/game/promo/promo_fixture.h"

#include <unistd.h>

#include <fstream>

#include "engine/core/services.h"
#include "engine/render/image.h"
#include "engine/service/reachability.h"
#include "game/promo/Ads_Count_Analytics.h"
#include "game/promo/links.h"
#include "game/promo/rate_us_panel.h"
#include "platform/analytics_log.h"
#include "platform/curl_http.h"
#include "platform/device_reachability.h"
#include "platform/link_opener.h"

namespace test {

void PromoTest::SetUp() {
    WorldTest::SetUp();
    engine::clear_records();
    // The process id and test name keep test processes running side by side out of each other's
    // folders.
    root = std::filesystem::temp_directory_path() /
           ("promo_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A test may point `root` at another folder, such as the shipped catalogue. TearDown deletes
    // `scratch`, so that folder is left alone.
    scratch = root;
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    engine::service::HttpLimits limits;
    // Short limits let the tests with a silent or missing server finish quickly.
    limits.connect_timeout_seconds = 1;
    limits.timeout_seconds = 0.6;
    limits.max_body_bytes = 1024 * 1024;
    engine::Services& services = world.services();
    services.provide<engine::service::Http>(std::make_unique<platform::CurlHttp>(world, limits));
    services.provide<engine::service::Analytics>(std::make_unique<platform::AnalyticsLog>(""));
    services.provide<engine::service::Links>(std::make_unique<platform::DesktopLinks>(false));
    services.provide<engine::service::Share>(std::make_unique<platform::ShareLog>(""));
    services.provide<engine::service::Reachability>(
        std::make_unique<platform::DeviceReachability>());
    using S = game::Get_Data_From_Server;
    // These are static, so they would otherwise keep their values from the test before.
    S::inst_random_no = S::inst_counter = S::native_random_no = S::native_counter = 0;
    game::links::rate_us_link = game::links::more_games_link = game::links::more_games_link1 = "";
    game::rate_us_panel::is_rate_us = false;
    game::promo::use_promo_settings({});  // nothing listens on the default port in tests
}

void PromoTest::TearDown() {
    // The server goes first, so it is not running while its folder is deleted.
    server.reset();
    game::promo::reset_promo_settings();
    std::filesystem::remove_all(scratch);
}

void PromoTest::put(const std::string& path, const std::string& body) {
    const std::filesystem::path file = root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << body;
}

std::string PromoTest::picture(int width) {
    const std::filesystem::path tmp = std::filesystem::temp_directory_path() /
                                      ("promo_picture_" + std::to_string(::getpid()) + ".png");
    // Two rows of four bytes per pixel: width 3 needs 3 * 2 * 4 = 24 bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * 2 * 4, 200);
    engine::render::write_png(tmp, width, 2, rgba);
    std::ifstream in(tmp, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(tmp);
    return bytes;
}

void PromoTest::write_catalogue() {
    std::string inst;
    for (int n = 1; n <= 8; ++n) {
        // With a comma and a line break after each link, cutting at commas alone leaves the break
        // at the front of the next piece.
        inst += "http://store/details?id=app" + std::to_string(n) + ",\n";
        put("local/inst/" + std::to_string(n) + ".jpg", picture(n));
    }
    put("local/inst/inst_links.html", inst);
    std::string native;
    for (int n = 1; n <= 5; ++n) {
        native += "http://store/details?id=native" + std::to_string(n) + "\n";
        // Widths 11 to 15 differ from the 1 to 8 used above, so no two pictures are the same size.
        put("local/product0/native/" + std::to_string(n) + ".jpg", picture(10 + n));
    }
    // The names follow all five links in the same list.
    for (int n = 1; n <= 5; ++n) native += "Game " + std::to_string(n) + "\n";
    put("local/product0/native/native_links_product0.html", native);
    put("geoip/json/index.json", R"({"status":"success","country":"Norway","countryCode":"NO"})");
}

void PromoTest::serve(promo_server::Mode mode) {
    promo_server::Options o;
    o.root = root;
    o.mode = mode;
    o.max_seconds = 30;
    o.max_requests = 200;
    server = std::make_unique<promo_server::Server>(o);
    ASSERT_TRUE(server->start()) << server->error();
    game::promo::PromoSettings s;
    // The addresses come from the running server, so they can be built only after start() has
    // succeeded.
    s.local_server = server->base_url() + "local/";
    s.global_server = server->base_url() + "global/";
    s.geo_ip_server = server->base_url() + "geoip/";
    s.android_store = server->base_url();
    s.privacy_policy = server->base_url() + "privacy.html";
    game::promo::use_promo_settings(s);
}

// The node owns the returned script, so the pointer is valid only until that node is destroyed.
game::Get_Data_From_Server* PromoTest::make_services() {
    engine::SceneNode* n = world.create_node("Services");
    auto* fetcher = n->add_script<game::Get_Data_From_Server>();
    n->add_script<game::Ads_Count_Analytics>();
    return fetcher;
}

}  // namespace test
