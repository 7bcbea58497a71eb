// The promotion catalogue fetcher against the project's loopback server: what lands in which
// slot, the addresses it builds, and how every kind of server fault ends.
#include <gmock/gmock.h>

#include "engine/core/random.h"
#include "game/promo/catalogue_text.h"
#include "tests/game/promo/promo_fixture.h"

namespace test {
namespace {

using game::Get_Data_From_Server;

// The seed whose first draw from 1 to 8 is `wanted`.
uint32_t seed_drawing(int wanted) {
    for (uint32_t seed = 1;; ++seed) {
        engine::Random r(seed);
        if (r.range_int(1, 8) == wanted) return seed;
    }
}

std::string tail(const engine::PictureRef& p) {
    const size_t slash = p.name.rfind('/');
    return slash == std::string::npos ? p.name : p.name.substr(slash + 1);
}

}  // namespace

TEST_F(PromoTest, InterstitialSlotsWrapFromTheLastPictureToTheFirst) {
    write_catalogue();
    serve();
    engine::random().seed(seed_drawing(7));
    Get_Data_From_Server* f = make_services();
    ASSERT_EQ(Get_Data_From_Server::inst_random_no, 7);
    // Every second level start asks for one more picture until four are held.
    for (int more = 0; more < 5; ++more) {
        ASSERT_TRUE(
            run_until([&] { return Get_Data_From_Server::inst_counter == std::min(more + 1, 4); }));
        f->check_more_inst_images();
    }
    frames(20);
    EXPECT_EQ(Get_Data_From_Server::inst_counter, 4);
    std::vector<std::string> pictures, links;
    for (int k = 1; k <= 4; ++k) {
        pictures.push_back(tail(f->get_inst_image(k)));
        links.push_back(f->get_inst_link(k));
    }
    EXPECT_THAT(pictures, ::testing::ElementsAre("7.jpg", "8.jpg", "1.jpg", "2.jpg"));
    EXPECT_THAT(links, ::testing::ElementsAre(
                           "http://store/details?id=app7", "http://store/details?id=app8",
                           "http://store/details?id=app1", "http://store/details?id=app2"));
    EXPECT_EQ(f->dummy_inst_var, 4);
    EXPECT_TRUE(f->get_inst_image(0).empty());  // slot 0 stays empty
    EXPECT_EQ(store.get_string("which_country"), "Norway");
    // Top new games keep the line break at the front of every piece after the first.
    EXPECT_EQ(f->top_new_games_links[1], "http://store/details?id=app1");
    EXPECT_EQ(f->top_new_games_links[2], "\nhttp://store/details?id=app2");
}

TEST_F(PromoTest, NativeEntriesFillTheirSlotsAndAShortListFillsNoNames) {
    write_catalogue();
    put("local/product0/native/native_links_product0.html",
        "http://a?id=n1,http://a?id=n2\nhttp://a?id=n3,http://a?id=n4,http://a?id=n5");
    put("local/product0/native/3.jpg", "not a picture");
    serve();
    Get_Data_From_Server* f = make_services();
    ASSERT_TRUE(run_until([&] {
        return !f->native_links[5].empty() && Get_Data_From_Server::native_random_no == 5 &&
               !f->native_images[5].empty();
    }));
    EXPECT_EQ(f->native_links[1], "http://a?id=n1");
    EXPECT_EQ(f->native_links[5], "http://a?id=n5");
    EXPECT_THAT(f->native_names, ::testing::Each(""));
    // The undecodable picture leaves its slot empty and is not asked for again.
    EXPECT_TRUE(f->native_images[3].empty());
    EXPECT_FALSE(f->native_images[4].empty());
    EXPECT_EQ(Get_Data_From_Server::native_counter, 4);
}

TEST_F(PromoTest, AddressesFollowScreenAccountAndProductCode) {
    game::promo::PromoSettings s;
    s.local_server = "http://local/";
    s.global_server = "http://global/";
    game::promo::use_promo_settings(s);
    Get_Data_From_Server f;
    f.screen_type_is = Get_Data_From_Server::screen_type::potrait;
    f.account_nature_is = Get_Data_From_Server::account_type::global_account;
    f.account_is = 11;
    f.reassign_string();
    EXPECT_EQ(f.inst_links_account_string, "http://global/potrait/inst/inst_links.html");
    EXPECT_EQ(f.native_links_account_string,
              "http://global/product11/native/native_links_product11.html");
    f.account_is = 10;
    f.reassign_string();
    EXPECT_EQ(f.native_images_account_string, "http://local/product10/native/");
    // Values outside their ranges leave the addresses as they were.
    f.account_is = 37;
    f.screen_type_is = static_cast<Get_Data_From_Server::screen_type>(5);
    f.reassign_string();
    EXPECT_EQ(f.account_name_is, "product10");
    EXPECT_EQ(f.inst_images_account_string, "http://global/potrait/inst/");
}

// Every server fault ends within the client's time limits, leaves the slots empty and closes
// the country gate.
TEST_F(PromoTest, ServerFaultsEndAsEmptySlotsAndTheDefaultCountry) {
    struct Case {
        const char* name;
        std::optional<promo_server::Mode> mode;  // none: nothing listens
    };
    using M = promo_server::Mode;
    for (const Case& c :
         {Case{"refused", std::nullopt}, Case{"404", M::NotFound}, Case{"timeout", M::Timeout},
          Case{"garbage", M::Garbage}, Case{"huge", M::Huge}}) {
        SCOPED_TRACE(c.name);
        write_catalogue();
        if (c.mode) {
            serve(*c.mode);
        } else {
            server.reset();
            game::promo::PromoSettings s;
            s.local_server = "http://127.0.0.1:9/local/";
            s.geo_ip_server = "http://127.0.0.1:9/geoip/";
            game::promo::use_promo_settings(s);
        }
        store.set_string("which_country", "");
        Get_Data_From_Server::inst_counter = Get_Data_From_Server::native_counter = 0;
        Get_Data_From_Server* f = make_services();
        ASSERT_TRUE(run_until(
            [&] {
                return store.get_string("which_country") == "Pakistan" &&
                       Get_Data_From_Server::native_random_no == 5 && world.task_count() == 0;
            },
            12));
        EXPECT_TRUE(f->get_inst_link(1).empty());
        EXPECT_TRUE(f->get_inst_image(1).empty());
        EXPECT_EQ(Get_Data_From_Server::native_counter, 0);
        world.destroy(&f->node());
        frames(1);
        server.reset();
    }
}

// The shipped catalogue in content/promo, JPEG pictures included, and the same catalogue
// with pictures that do not decode: the lists still fill, the picture slots stay empty.
TEST_F(PromoTest, TheShippedCatalogueAndOneWhosePicturesDoNotDecode) {
    for (const auto mode : {promo_server::Mode::Serve, promo_server::Mode::BadPictures}) {
        SCOPED_TRACE(mode == promo_server::Mode::Serve ? "serve" : "bad pictures");
        root = QUELMORIA_TEST_DATA "/../../content/promo";
        serve(mode);
        game::promo::PromoSettings s = game::promo::promo_settings();
        s.product_codes.assign(1, "qsniper");
        game::promo::use_promo_settings(s);
        Get_Data_From_Server::inst_counter = Get_Data_From_Server::native_counter = 0;
        Get_Data_From_Server* f = make_services();
        ASSERT_TRUE(run_until([&] {
            return Get_Data_From_Server::native_random_no == 5 && world.task_count() == 0;
        }));
        const bool decodes = mode == promo_server::Mode::Serve;
        EXPECT_EQ(Get_Data_From_Server::native_counter, decodes ? 5 : 0);
        EXPECT_EQ(Get_Data_From_Server::inst_counter, decodes ? 1 : 0);
        EXPECT_EQ(f->native_names[2], "Sky Patrol");
        EXPECT_EQ(store.get_string("which_country"), "Norway");
        world.destroy(&f->node());
        frames(1);
        server.reset();
    }
}

TEST(CatalogueText, PiecesOfListsAndGeoIpAnswers) {
    using game::promo::country_of_geo_ip;
    using game::promo::cut;
    EXPECT_THAT(cut("a,,b\r\n\nc,", game::promo::kListSeparators),
                ::testing::ElementsAre("a", "b", "c"));
    EXPECT_TRUE(cut("", ",").empty());
    EXPECT_EQ(country_of_geo_ip(R"({"status":"success","country":"Norway"})"), "Norway");
    EXPECT_EQ(country_of_geo_ip(R"({"a":"b"})"), std::nullopt);  // fewer than five pieces
    EXPECT_EQ(game::promo::store_id_of("http://s/details?id=com.x"), "com.x");
    EXPECT_EQ(game::promo::store_id_of("http://s/details"), "");
}

}  // namespace test
