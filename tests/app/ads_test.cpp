// Ads through the real binary and its simulated networks: the level's interstitial panel
// from the network the ranking picks, the free-coins video that pays only when watched to
// the end, and the bought removal of ads that hides every ad for good.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/game_process.h"

namespace {

using nlohmann::json;

// Speaks the driver's JSON commands to one running game. These helpers do not check "ok"
// themselves, so a test that depends on a command must assert on what it returns.
class Game : public test::GameProcess {
  public:
    using test::GameProcess::GameProcess;
    // An empty answer becomes a null json, whose members read as null, so press(), exists() and
    // shown() then give false instead of throwing.
    json ask(const json& request) {
        const std::string answer = exchange(request.dump());
        return answer.empty() ? json() : json::parse(answer);
    }
    void seconds(double s) { ask({{"cmd", "seconds"}, {"s", s}}); }
    // The result is kept before the two extra frames, which let the game act on the press so that
    // the next query sees its effect. The frames run after a refused press too.
    bool press(const std::string& path) {
        const bool ok = ask({{"cmd", "press"}, {"path", path}})["ok"] == true;
        ask({{"cmd", "frames"}, {"n", 2}});
        return ok;
    }
    // True for a hidden node as well, since an inactive node still answers; use shown() to ask
    // whether it is active.
    bool exists(const std::string& path) {
        return ask({{"cmd", "node"}, {"path", path}})["ok"] == true;
    }
    // A value that is not a string reads as "", so a comparison fails with a message instead of an
    // exception.
    std::string text(const std::string& path) {
        const json v = ask({{"cmd", "get"}, {"path", path}, {"script", "Text"}, {"field", "text"}});
        return v["value"].is_string() ? v["value"].get<std::string>() : "";
    }
    json pref(const std::string& key) { return ask({{"cmd", "prefs"}, {"key", key}})["value"]; }
    // Needs the node and its ancestors to be active. A path that leads nowhere also gives false,
    // so a false here does not prove that the node exists.
    bool shown(const std::string& path) {
        return ask({{"cmd", "node"}, {"path", path}})["activeInHierarchy"] == true;
    }
    // A finger on a point of the 1280x720 window, given from its top-left like a screenshot.
    void tap(double x, double y) {
        // The driver counts y from the bottom, hence the flip: a tap at y = 459 is sent as 261.
        ask({{"cmd", "touch"}, {"phase", "began"}, {"x", x}, {"y", 720 - y}});
        // Frames must pass between began and ended, so that the game sees the finger down before
        // it sees it lifted.
        ask({{"cmd", "frames"}, {"n", 2}});
        ask({{"cmd", "touch"}, {"phase", "ended"}, {"x", x}, {"y", 720 - y}});
        ask({{"cmd", "frames"}, {"n", 3}});
    }
    json call_gui(const std::string& method, const json& arg = nullptr) {
        json request = {
            {"cmd", "call"}, {"tag", "ingamegui"}, {"script", "InGameGUI"}, {"method", method}};
        // Without an argument the key is left out altogether, rather than sent as null.
        if (!arg.is_null()) request["arg"] = arg;
        return ask(request);
    }
    json gui(const std::string& field) {
        return ask({{"cmd", "get"},
                    {"tag", "ingamegui"},
                    {"script", "InGameGUI"},
                    {"field", field}})["value"];
    }
    // Waits out the start-up scenes in game time. An ASSERT needs a void function and leaves only
    // this helper, so a failure here is recorded while the calling test carries on.
    void to_main_menu() {
        ask({{"cmd", "frames"}, {"n", 2}});
        seconds(7.3);
        ASSERT_EQ(ask({{"cmd", "scene"}})["active"], "main_menu");
    }
};

// A returning player whose simulated networks load at once and count down 2 s.
std::string returning_player() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/quelmoria-ads-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // The temporary stream closes at the end of this statement, so the settings are fully written
    // before the game starts.
    std::ofstream(dir + "/ad_settings.json") << R"({"default": {"load_delay": 0, "countdown": 2}})";
    // This run exists only to leave preferences on disk. It must have exited before the directory
    // is returned, because the test starts its own game on the same files.
    Game setup({"--headless", "--drive", "--data-dir", dir});
    setup.ask({{"cmd", "prefs_set"}, {"key", "UserConsent"}, {"type", "int"}, {"value", 1}});
    setup.ask({{"cmd", "prefs_set"}, {"key", "language_selected"}, {"type", "int"}, {"value", 1}});
    EXPECT_EQ(setup.wait_exit(), 0);
    return dir;
}

// The path of the close button, not of the panel: pressing it dismisses an ad, while "Ad panel"
// alone tells whether one is up.
const char* const kPanel = "Ad panel/Screen/Close";

// Checks an interstitial from request to dismissal. Which network wins is left open, so a change
// of ranking among the four names does not break the test.
TEST(Ads, ALevelAsksForAnInterstitialFromARankedNetwork) {
    const std::string dir = returning_player();
    Game game({"--headless", "--drive", "--data-dir", dir});
    game.to_main_menu();
    // The level number is set before the scene loads, so that the scene starts as level 2.
    game.ask({{"cmd", "static"}, {"name", "GameManager.level_no"}, {"value", 2}});
    game.ask({{"cmd", "load"}, {"scene", "1"}});
    game.ask({{"cmd", "frames"}, {"n", 5}});
    ASSERT_TRUE(game.exists("Ad panel")) << "level 2's briefing asks for an interstitial";
    const std::string network = game.text("Ad panel/Screen/Card/Network");
    EXPECT_TRUE(network == "Admob" || network == "Unity" || network == "Facebook" ||
                network == "AppLovin")
        << network;
    // Only five frames have run, about 0.08 s at 60 a second, well inside the 2 s countdown.
    EXPECT_FALSE(game.press(kPanel)) << "no close button before the countdown";
    // Just past the 2 s countdown that returning_player() configured; the two values must change
    // together.
    game.seconds(2.1);
    EXPECT_TRUE(game.press(kPanel));
    EXPECT_FALSE(game.exists("Ad panel"));
    std::filesystem::remove_all(dir);
}

// Follows one player through a video closed early, a video watched out, the purchase and a
// restart. The coin count read at the start is the base for both payment checks.
TEST(Ads, FreeCoinsPayOnlyForAVideoWatchedToTheEndAndRemovalHidesEveryAd) {
    const std::string dir = returning_player();
    Game game({"--headless", "--drive", "--data-dir", dir});
    game.to_main_menu();
    const int coins = game.pref("total_coins").get<int>();
    const std::string button = "Canvas/Main menu/Free coins";
    ASSERT_TRUE(game.press(button));
    ASSERT_TRUE(game.exists("Ad panel"));
    // Half of the 2 s countdown. Unlike the interstitial, the video can be closed at this point,
    // which is what makes the unpaid case reachable.
    game.seconds(1);
    ASSERT_TRUE(game.press(kPanel)) << "a video may be closed early";
    EXPECT_EQ(game.pref("total_coins"), coins) << "but pays nothing";
    game.seconds(0.5);
    ASSERT_TRUE(game.press(button));
    // Past the countdown this time, so closing the video pays: a player with 100 coins now has
    // 150.
    game.seconds(2.1);
    ASSERT_TRUE(game.press(kPanel));
    EXPECT_EQ(game.pref("total_coins"), coins + 50);
    EXPECT_EQ(game.text("Canvas/Main menu/Free coins reward/Panel/Coins"), "50");
    ASSERT_TRUE(game.press("Canvas/Main menu/Free coins reward/Panel/Ok"));

    ASSERT_TRUE(game.press("Canvas/Main menu/Play"));
    // Proves that a banner does show before the purchase; without this the later checks for its
    // absence would prove nothing.
    EXPECT_TRUE(game.exists("Ad banner"));
    ASSERT_TRUE(game.press("Canvas/Missions/Back"));
    ASSERT_TRUE(game.press("Canvas/Main menu/Remove ads"));
    game.seconds(1);
    EXPECT_EQ(game.pref("RemoveAds"), 1);
    // Visits the mission screen again because that is where the banner appeared before.
    ASSERT_TRUE(game.press("Canvas/Main menu/Play"));
    ASSERT_TRUE(game.press("Canvas/Missions/Back"));
    ASSERT_TRUE(game.press("Canvas/Main menu/Settings"));
    EXPECT_FALSE(game.exists("Ad banner"));
    EXPECT_FALSE(game.exists("Ad panel"));
    // The first process has to finish before the second starts, since the second reads the
    // purchase from the same directory.
    EXPECT_EQ(game.ask({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(game.wait_exit(), 0);

    // For good: the next start shows none either, and the button is gone.
    Game again({"--headless", "--drive", "--data-dir", dir});
    again.to_main_menu();
    // Compared with false directly instead of using shown(): a missing node would give null and
    // fail, so this also checks that the button still exists and is merely hidden.
    EXPECT_EQ(
        again.ask({{"cmd", "node"}, {"path", "Canvas/Main menu/Remove ads"}})["activeInHierarchy"],
        false);
    ASSERT_TRUE(again.press("Canvas/Main menu/Settings"));
    EXPECT_FALSE(again.exists("Ad banner"));
    EXPECT_FALSE(again.exists("Ad panel"));
    std::filesystem::remove_all(dir);
}

// A panel over the main menu covers every button of it, for the eye and for the finger: the
// menu's later widgets (the battle button, the rating and sharing buttons) neither show
// through nor take the touch.
TEST(Ads, APanelOverTheMainMenuTakesEveryTouch) {
    const std::string dir = returning_player();
    Game game({"--headless", "--drive", "--data-dir", dir});
    game.to_main_menu();
    // Points in the window, counted from the top-left corner, where the two covered buttons lie.
    const double battle[] = {1060, 350}, rate_us[] = {948, 654};

    ASSERT_TRUE(game.press("Canvas/Main menu/Quit"));
    ASSERT_TRUE(game.shown("Canvas/Main menu/Rating and sharing/Rating question"));
    // press() names its node, but a tap gives only a point and leaves the game to decide what lies
    // there, so only a tap can test covering.
    game.tap(battle[0], battle[1]);
    EXPECT_TRUE(game.shown("Canvas/Main menu/Rating and sharing/Rating question"));
    EXPECT_TRUE(game.shown("Canvas/Main menu")) << "the battle button took a covered touch";
    ASSERT_TRUE(game.press("Canvas/Main menu/Rating and sharing/Rating question/Panel/Yes"));
    ASSERT_TRUE(game.shown("Canvas/Main menu/Rating and sharing/Rating panel"));
    game.tap(battle[0], battle[1]);
    EXPECT_TRUE(game.shown("Canvas/Main menu")) << "the battle button took a covered touch";
    ASSERT_TRUE(game.press("Canvas/Main menu/Rating and sharing/Rating panel/Panel/Rate"));
    // Counted after the Rate press, so a link which that press opened is already in the base and
    // only a stray tap on the covered button can raise it.
    const size_t links = game.ask({{"cmd", "links"}})["links"].size();

    ASSERT_TRUE(game.press("Canvas/Main menu/Free coins"));
    // The video is watched to its end, because only then does the reward panel open.
    game.seconds(2.1);
    ASSERT_TRUE(game.press(kPanel));
    ASSERT_TRUE(game.shown("Canvas/Main menu/Free coins reward"));
    for (const auto* p : {battle, rate_us}) game.tap(p[0], p[1]);
    EXPECT_TRUE(game.shown("Canvas/Main menu")) << "the battle button took a covered touch";
    EXPECT_EQ(game.ask({{"cmd", "links"}})["links"].size(), links)
        << "the rate button took a covered touch";
    // Also a check on the method: a tap on an uncovered button does work, so the earlier taps were
    // ignored because of the panels and not because taps fail.
    game.tap(640, 459);  // the reward panel's OK
    EXPECT_FALSE(game.shown("Canvas/Main menu/Free coins reward"));
    std::filesystem::remove_all(dir);
}

// The bottom banner stays up through the weapon shop and the item store opened from it:
// their buttons keep clear of it, so none is covered for the eye or the finger.
TEST(Ads, TheShopButtonsKeepClearOfTheBanner) {
    const std::string dir = returning_player();
    Game game({"--headless", "--drive", "--data-dir", dir});
    game.to_main_menu();
    // Gives [x, y, width, height] as the game reports it, in the same coordinates for buttons and
    // banner.
    auto rect = [&](const std::string& path) {
        return game.ask({{"cmd", "call"},
                         {"path", path},
                         {"script", "Rect"},
                         {"method", "screen_rect"}})["result"];
    };
    ASSERT_TRUE(game.press("Canvas/Main menu/Play"));
    ASSERT_TRUE(game.press("Canvas/Missions/Mission 1/Open"));
    ASSERT_TRUE(game.press("Canvas/Levels/Page 1/Slot 1/Level 1"));
    ASSERT_TRUE(game.shown("Canvas/Weapon_Selection"));
    ASSERT_TRUE(game.exists("Ad banner"));
    // Measured once and used for both screens, so the item store's buttons are compared with the
    // strip as it stood in the weapon shop.
    const json banner = rect("Ad banner/Strip");
    ASSERT_TRUE(banner.is_array()) << banner;
    auto clear = [&](const std::string& path) {
        const json r = rect(path);
        // A button without a rectangle counts as not clear, so a wrong path fails the test instead
        // of passing unnoticed.
        if (!r.is_array()) return false;
        const double x = r[0], y = r[1], w = r[2], h = r[3];
        const double bx = banner[0], by = banner[1], bw = banner[2], bh = banner[3];
        // Two rectangles are apart if one ends before the other begins on either axis. Touching
        // edges count as apart: a button with x = 0 and w = 320 is clear of a banner that starts
        // at 320.
        return x + w <= bx || bx + bw <= x || y + h <= by || by + bh <= y;
    };
    for (const char* button : {"Canvas/Weapon_Selection/Back", "Canvas/Weapon_Selection/Play"})
        EXPECT_TRUE(clear(button)) << button;
    // Opens the store by calling the menu's method, so the frames that press() would have run must
    // be asked for separately.
    game.ask({{"cmd", "call"},
              {"path", "Menu"},
              {"script", "main_menu_1"},
              {"method", "open_store_panel"}});
    game.ask({{"cmd", "frames"}, {"n", 2}});
    ASSERT_TRUE(game.shown("Canvas/Item store"));
    for (const char* button : {"Canvas/Item store/Panel/Back", "Canvas/Item store/Panel/Play",
                               "Canvas/Item store/Panel/Get coins"})
        EXPECT_TRUE(clear(button)) << button;
    std::filesystem::remove_all(dir);
}

// The won panel's coins follow what the rating panel's share and the doubling video add.
TEST(Ads, TheWonPanelShowsTheCoinsThatSharingAndDoublingAdd) {
    // Plays level 2 to a win through the GUI's own methods, then compares the panel's text with
    // the total after each bonus.
    const std::string dir = returning_player();
    Game game({"--headless", "--drive", "--data-dir", dir});
    game.to_main_menu();
    game.ask({{"cmd", "prefs_set"}, {"key", "yes_no_rate_us"}, {"type", "int"}, {"value", 1}});
    game.ask({{"cmd", "static"}, {"name", "GameManager.level_no"}, {"value", 2}});
    game.ask({{"cmd", "load"}, {"scene", "1"}});
    // Waits out the interstitial that the briefing asks for; it is closed before Start is pressed.
    game.seconds(2.1);
    ASSERT_TRUE(game.press(kPanel));
    ASSERT_TRUE(game.press("Canvas/Briefing/Panel/Start"));
    const int required = game.gui("total_score_req");
    // The score is read back on each pass, so the loop does not rely on how much one hit adds. The
    // bullet check ends the test if the rounds run out before the target is reached.
    while (game.gui("current_score").get<int>() < required) {
        ASSERT_GT(game.gui("bullet_remaining").get<int>(), 0);
        game.call_gui("bullet_shooted");
        game.call_gui("add_score", 9);
    }
    game.seconds(2);
    ASSERT_TRUE(game.exists("Ad panel")) << "the level end asks for an interstitial";
    game.seconds(2.1);
    ASSERT_TRUE(game.press(kPanel));
    const std::string coins = "Canvas/Level won panel/Panel/Coins";
    // Taken before either bonus, so it is the base for both sums below.
    const int won = game.gui("total_coins");
    EXPECT_EQ(game.text(coins), std::to_string(won));

    ASSERT_TRUE(game.shown("Canvas/Rating and sharing/Rating panel")) << "level 2 is even";
    ASSERT_TRUE(game.press("Canvas/Rating and sharing/Rating panel/Panel/Share"));
    // The text must follow the bonus at once, before the "Coins added" notice is dismissed.
    EXPECT_EQ(game.text(coins), std::to_string(won + 100));
    ASSERT_TRUE(game.press("Canvas/Rating and sharing/Coins added/Panel/OK"));

    ASSERT_TRUE(game.press("Canvas/Level won panel/Panel/Double coins"));
    game.seconds(2.1);
    ASSERT_TRUE(game.press(kPanel));
    // Doubling covers the shared coins too: 200 won becomes 300 after sharing and 600 after the
    // video. Doubling first and sharing second would give 500.
    EXPECT_EQ(game.text(coins), std::to_string(2 * (won + 100)));
    std::filesystem::remove_all(dir);
}

}  // namespace
