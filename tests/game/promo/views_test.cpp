// The promotion views: which slot the interstitial shows, the own-app filter, the banner's
// per-panel switch, the countdown and the store-link opener.
#include <gmock/gmock.h>

#include "engine/device/device.h"
#include "engine/ui/graphics.h"
#include "game/ads/ads_removed.h"
#include "game/core/ad_fallbacks.h"
#include "game/promo/BannerHandlerScript.h"
#include "game/promo/Custom_Interstitial.h"
#include "game/promo/custom_banner_timer.h"
#include "game/promo/native_icon_ad.h"
#include "game/promo/open_adv_games.h"
#include "game/promo/timer_counter.h"
#include "tests/game/promo/promo_fixture.h"

namespace test {
namespace {

using game::Get_Data_From_Server;

// Plain pointers to the view's script and the image it draws on. Both belong to nodes of the
// world, so they are valid only while those nodes exist.
struct Interstitial {
    game::Custom_Interstitial* script;
    engine::Image* picture;
};

}  // namespace

// Most of these tests build a view from bare nodes and raise the game's events by hand. The
// interstitial and icon tests first need a served catalogue and a fetcher that has finished, which
// fetched() provides, and only then create the view.
class PromoViewsTest : public PromoTest {
  protected:
    // The fetcher with `pictures` interstitial pictures received (the first draw is slot 1).
    Get_Data_From_Server* fetched(int pictures) {
        // Seeded before the fetcher is made, so its random choice of slot is the same in each run.
        engine::random().seed(1);
        Get_Data_From_Server* f = make_services();
        // Pictures arrive one at a time: the loop waits for picture n and then asks for the next,
        // except after the last. For two pictures that is wait, ask, wait. A wait that runs out of
        // time returns null, which callers must check before using the fetcher.
        for (int n = 1; n <= pictures; ++n) {
            if (!run_until([&] { return Get_Data_From_Server::inst_counter == n; })) return nullptr;
            if (n < pictures) f->check_more_inst_images();
        }
        // The native entries load separately, so this waits for the fifth and for the world's
        // tasks to end before a view reads the catalogue.
        run_until(
            [&] { return Get_Data_From_Server::native_random_no == 5 && world.task_count() == 0; });
        return f;
    }
    Interstitial interstitial() {
        engine::SceneNode* holder = world.create_node("Promotion interstitial");
        // The picture sits on a child node, so hiding it leaves the holder with the script active
        // and able to react to the next show event.
        engine::SceneNode* bg = world.create_node("Interstitial", holder);
        auto* picture = bg->add_script<engine::Image>();
        auto* script = holder->add_script<game::Custom_Interstitial>();
        script->inst_bg = picture;
        // Pictures and links are parallel lists: links[n] belongs to inst_images[n]. Of the five
        // slots the first three carry designer content.
        script->inst_images = {engine::PictureRef{"designer0"},
                               engine::PictureRef{"designer1"},
                               engine::PictureRef{"designer2"},
                               {},
                               {}};
        script->links = {"d0", "d1", "d2", "", ""};
        frames(1);
        return {script, picture};
    }
};

TEST_F(PromoViewsTest, TheInterstitialShowsTheNewestPictureAndCountsItself) {
    write_catalogue();
    serve();
    Get_Data_From_Server* f = fetched(2);
    ASSERT_NE(f, nullptr);
    // As with the other ad counters, the stored value is the number of the next showing: three
    // showings report 1, 2 and 3 and leave 4.
    store.set_int("Home_ad_count", 1);
    Interstitial inst = interstitial();
    EXPECT_FALSE(inst.picture->node().active_self());  // closed before its first frame
    // Raised three times without closing in between, so a showing counts even when the picture is
    // already up.
    for (int shown = 0; shown < 3; ++shown) game::On_Show_Custom_Interstitial().raise();
    EXPECT_TRUE(inst.picture->node().active_self());
    EXPECT_EQ(inst.script->random_number_for_links, 2);
    EXPECT_EQ(inst.picture->picture, f->get_inst_image(2));
    inst.script->open_game();
    EXPECT_FALSE(inst.picture->node().active_self());
    // Guards back() below, which has no defined result on an empty list.
    ASSERT_FALSE(links().empty());
    EXPECT_EQ(links().back()["url"], f->get_inst_link(2));
    std::vector<int> counts;
    for (const engine::json& e : events()) {
        EXPECT_EQ(e["event"], "product0_For_Home");
        counts.push_back(e["params"]["_Ad_count"].get<int>());
    }
    EXPECT_THAT(counts, ::testing::ElementsAre(1, 2, 3));
    EXPECT_EQ(store.get_int("Home_ad_count"), 4);
}

TEST_F(PromoViewsTest, EntriesLinkingToThisAppNeverReplaceTheDesignersOnes) {
    write_catalogue();
    const std::string own = engine::device().application_id;
    // All eight links point to this app, so whichever slot is drawn, the received picture must be
    // rejected and the designer's picture and link stay in place.
    std::string own_links;
    for (int n = 1; n <= 8; ++n) own_links += "http://s?id=" + own + ",";
    put("local/inst/inst_links.html", own_links);
    // The file lists five links and then their five names in the same order, so the entry for this
    // app is number 1 with the name "Me".
    put("local/product0/native/native_links_product0.html",
        "http://s?id=" + own +
            ",http://s?id=b,http://s?id=c,http://s?id=d,http://s?id=e,"
            "Me,B,C,D,E");
    serve();
    Get_Data_From_Server* f = fetched(1);
    ASSERT_NE(f, nullptr);
    Interstitial inst = interstitial();
    game::On_Show_Custom_Interstitial().raise();
    EXPECT_EQ(inst.picture->picture, engine::PictureRef{"designer1"});
    EXPECT_EQ(inst.script->links[1], "d1");

    engine::SceneNode* icons = world.create_node("Icons");
    auto* view = icons->add_script<game::native_icon_ad>();
    // Entries are numbered from 1, so index 0 is only padding and the designer's name sits where
    // entry 1 would go.
    view->game_names = {"", "designer", "", "", "", ""};
    icons->set_active(false);
    icons->set_active(true);  // copies the catalogue when enabled
    // A rejected entry leaves its slot alone and the others keep their numbers: B stays at 2
    // instead of moving up to 1, and the fifth link stays at 5.
    EXPECT_EQ(view->game_names[1], "designer");
    EXPECT_EQ(view->game_names[2], "B");
    EXPECT_EQ(view->games_links[5], "http://s?id=e");
}

TEST_F(PromoViewsTest, APanelThatHidesTheBannerHidesItWithoutANetworkBanner) {
    engine::SceneNode* holder = world.create_node("Promotion banner");
    engine::SceneNode* shown = world.create_node("Banner", holder);
    auto* banner = holder->add_script<game::custom_banner_timer>();
    banner->banner_obj = shown;
    banner->on_btn_banner();
    frames(2);
    EXPECT_TRUE(shown->active_self());
    // The test sets no tag on the holder, so the banner script must have set it.
    EXPECT_EQ(holder->tag(), "custom_banner_timer");

    engine::SceneNode* panel = world.create_node("Shop panel");
    // Inactive while the switch is set, because the handler acts on being enabled. The check that
    // follows runs no frame, so the banner has to be hidden at once.
    panel->set_active(false);
    auto* handler = panel->add_script<game::BannerHandlerScript>();
    handler->hideOnThisPanel = true;
    panel->set_active(true);
    EXPECT_FALSE(shown->active_self());
    EXPECT_THAT(engine::log_lines().back().text,
                ::testing::HasSubstr("Banner Script has not been assigned to Shop panel"));
    // Another panel without the switch shows it again, and the manager's hide list hides it.
    engine::SceneNode* menu = world.create_node("Menu panel");
    // Added to an active node with the switch left at its default, so this handler takes the
    // showing path.
    menu->add_script<game::BannerHandlerScript>();
    frames(1);
    EXPECT_TRUE(shown->active_self());
    game::On_Hide_Custom_Banner().raise();
    EXPECT_FALSE(shown->active_self());
}

TEST_F(PromoViewsTest, RemovingAdsHidesTheBannerForGood) {
    engine::SceneNode* holder = world.create_node("Promotion banner");
    engine::SceneNode* shown = world.create_node("Banner", holder);
    auto* banner = holder->add_script<game::custom_banner_timer>();
    banner->banner_obj = shown;
    banner->on_btn_banner();
    frames(1);
    // Without this the later checks would also pass for a banner that had not appeared at all.
    ASSERT_TRUE(shown->active_self());
    game::ads::set_ads_removed(true);
    EXPECT_FALSE(shown->active_self());
    // Re-enabling the holder and opening a panel without the hide switch are both occasions on
    // which the banner could come back, and with ads removed neither may show it.
    holder->set_active(false);
    holder->set_active(true);
    world.create_node("Menu panel")->add_script<game::BannerHandlerScript>();  // a panel opening
    frames(5);
    EXPECT_FALSE(shown->active_self());
}

TEST_F(PromoViewsTest, TheCountdownShowsWholeSecondsInRealTimeThenHides) {
    engine::SceneNode* n = world.create_node("Countdown");
    // The image and text are added before the node is enabled, so they exist when the countdown
    // starts.
    n->set_active(false);
    n->add_script<engine::Image>();
    n->add_script<engine::Text>();
    n->add_script<game::timer_counter>();
    n->set_active(true);
    world.time().set_time_scale(0);  // a paused game does not stop it
    std::vector<std::string> shown;
    // Sixty frames make one second. The text is read one frame into a second, so at 1/60 s there
    // are about 4.98 s left and it reads "5", and at 61/60 s about 3.98 s left reads "4": the
    // display rounds up.
    for (int second = 0; second < 5; ++second) {
        frames(1);
        shown.push_back(n->get_script<engine::Text>()->text);
        frames(59);
    }
    EXPECT_THAT(shown, ::testing::ElementsAre("5", "4", "3", "2", "1"));
    frames(2);
    EXPECT_FALSE(n->active_self());
    // The total is back at, or still at, its full five seconds after hiding, not left at zero.
    EXPECT_FLOAT_EQ(n->get_script<game::timer_counter>()->total_time, 5);
}

TEST_F(PromoViewsTest, StoreLinksFollowThePlatform) {
    // The server is needed only for the Android case, whose link is built on its base address.
    serve();
    engine::SceneNode* n = world.create_node("Buttons");
    auto* opener = n->add_script<game::open_adv_games>();
    // The platform changes between two calls on the same script, so it has to be read at the call
    // and not kept from start-up.
    engine::device().platform = engine::Platform::Ios;
    opener->open_link("123");
    engine::device().platform = engine::Platform::Android;
    opener->open_link("com.x");
    ASSERT_EQ(links().size(), 2u);
    EXPECT_EQ(links()[0]["url"], "itms-apps://apps.apple.com/app/id123");
    EXPECT_EQ(links()[1]["url"], server->base_url() + "store/apps/details?id=com.x");
}

}  // namespace test
