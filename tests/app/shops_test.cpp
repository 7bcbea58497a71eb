// The shops through the real binary: a rifle bought and upgraded in the weapon shop is the
// one the level builds, and in the main menu the coin packs reach the purchase service on
// the boot scene's services node while the item store sells for coins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/game_process.h"

namespace {

using nlohmann::json;

// The tests play the shops by pressing buttons by node path, then compare stored preferences,
// label texts and the state of nodes. Each one first runs a short setup game that stores the
// consent and language answers and exits, then starts a new game on the same directory and walks
// it to the main menu. Time moves by request: a press is followed by two frames, and a store
// purchase needs further seconds before its answer is checked.
class Game : public test::GameProcess {
  public:
    using test::GameProcess::GameProcess;
    json ask(const json& request) {
        const std::string answer = exchange(request.dump());
        return answer.empty() ? json() : json::parse(answer);
    }
    // A refused press is reported with its path but does not stop the test. The two frames let the
    // click take effect before the next request looks at the result.
    void press(const std::string& path) {
        EXPECT_EQ(ask({{"cmd", "press"}, {"path", path}})["ok"], true) << path;
        ask({{"cmd", "frames"}, {"n", 2}});
    }
    // The comparison with true makes an answer without this field count as inactive.
    bool active(const std::string& path) {
        return ask({{"cmd", "node"}, {"path", path}})["activeInHierarchy"] == true;
    }
    // The value keeps its json type, and a key that is not stored comes back as null, which the
    // test of unsold ad removal relies on.
    json pref(const std::string& key) { return ask({{"cmd", "prefs"}, {"key", key}})["value"]; }
    void set_pref(const std::string& key, int value) {
        ask({{"cmd", "prefs_set"}, {"key", key}, {"type", "int"}, {"value", value}});
    }
    // Reads one field of a script on a node. The type follows the field: a label's text is a
    // string, even when it shows a number, while AmmoIn compares as a number.
    json get(const std::string& path, const std::string& script, const std::string& field) {
        return ask({{"cmd", "get"}, {"path", path}, {"script", script}, {"field", field}})["value"];
    }
    // A returning player (consent and language answered) at the main menu.
    void to_main_menu() {
        ask({{"cmd", "frames"}, {"n", 2}});
        // Slightly longer than the boot scene's loading bar, which runs for 7 seconds.
        ask({{"cmd", "seconds"}, {"s", 7.3}});
        ASSERT_EQ(ask({{"cmd", "scene"}})["active"], "main_menu");
        ASSERT_TRUE(active("Canvas/Main menu"));
    }
};

// A returning player's data directory: consent and language answered.
void make_returning_player(const std::string& dir) {
    Game setup({"--headless", "--drive", "--data-dir", dir});
    setup.set_pref("UserConsent", 1);
    setup.set_pref("language_selected", 1);
    // The setup game must have ended before the caller starts the next one, because two games
    // cannot share a data directory.
    EXPECT_EQ(setup.wait_exit(), 0);
}

TEST(Shops, TheRifleBoughtAndUpgradedInTheShopIsTheOneInTheLevel) {
    const test::GameDataDir temp("shops");
    const std::string& dir = temp.path();
    make_returning_player(dir);
    {
        Game game({"--headless", "--drive", "--data-dir", dir});
        game.to_main_menu();
        game.press("Canvas/Main menu/Play");
        game.press("Canvas/Missions/Mission 1/Open");
        game.press("Canvas/Levels/Page 1/Slot 1/Level 1");
        ASSERT_TRUE(game.active("Canvas/Weapon_Selection"));
        const std::string ranger = "Canvas/Weapon_Selection/Ranger Rifle/";
        game.press("Canvas/Weapon_Selection/Next");
        // The price is read from the label, so the test follows a changed upgrade price; stoi
        // throws if the text does not start with a number.
        const int clip_price = std::stoi(
            game.get(ranger + "Upgrades/Clip Size/Price", "Text", "text").get<std::string>());
        // The purse holds exactly the rifle's 2500 and the upgrade. With an upgrade at 300, say,
        // 2800 - 2500 - 300 leaves 0, so a wrong charge for either shows in the final balance.
        game.set_pref("total_coins", 2500 + clip_price);
        game.press(ranger + "Locked/Buy");
        game.press(ranger + "Upgrades/Clip Size/Upgrade");
        EXPECT_EQ(game.pref("total_coins"), 0);
        EXPECT_EQ(game.get("Canvas/Weapon_Selection/Coins/Value", "Text", "text"), "0");
        EXPECT_EQ(game.pref("weapon_sel_1"), 2);
        EXPECT_EQ(game.pref("weapon_2_clipsize"), 2);
        game.press("Canvas/Weapon_Selection/Play");
        // Gives the level time to load before the scene is checked.
        game.ask({{"cmd", "frames"}, {"n", 90}});
        ASSERT_EQ(game.ask({{"cmd", "scene"}})["active"], "1");
        const std::string holder = "Player/Main Camera/Rifle holder/";
        EXPECT_TRUE(game.active(holder + "Ranger rifle"));
        EXPECT_FALSE(game.active(holder + "Hunter rifle"));
        // The same 2 that was stored as weapon_2_clipsize, so the upgrade reached the gun in the
        // level and not just the preferences.
        EXPECT_EQ(game.get(holder + "Ranger rifle", "Gun", "AmmoIn"), 2);
        EXPECT_EQ(game.wait_exit(), 0);
    }
}

TEST(Shops, CoinPacksAndTheItemStoreInTheMainMenu) {
    const test::GameDataDir temp("shops");
    const std::string& dir = temp.path();
    make_returning_player(dir);
    {
        Game game({"--headless", "--drive", "--data-dir", dir});
        game.to_main_menu();
        // Later balances are counted from this value, so the test does not depend on how many
        // coins a new player gets.
        const int start = game.pref("total_coins").get<int>();
        game.press("Canvas/Main menu/Get coins");
        ASSERT_TRUE(game.active("Canvas/Coin packs"));
        game.press("Canvas/Coin packs/Panel/Pack 1");
        game.press("Canvas/Coin packs/Panel/OK");  // the answer comes after the panel closed
        game.ask({{"cmd", "seconds"}, {"s", 1.5}});
        EXPECT_EQ(game.pref("total_coins"), start + 500);
        EXPECT_EQ(game.get("Canvas/Main menu/Coins/Value", "Text", "text"),
                  std::to_string(start + 500));

        // Sets the answer the purchase service gives from here on in this process. The second
        // purchase must therefore leave the balance at start + 500.
        game.ask({{"cmd", "static"}, {"name", "purchase_service.answer"}, {"value", "fail"}});
        game.press("Canvas/Main menu/Get coins");
        game.press("Canvas/Coin packs/Panel/Pack 6");
        game.ask({{"cmd", "seconds"}, {"s", 1.5}});
        EXPECT_EQ(game.pref("total_coins"), start + 500);
        game.press("Canvas/Coin packs/Panel/OK");

        const int medic = game.pref("medic_pack_count").get<int>();
        game.press("Canvas/Main menu/Store");
        ASSERT_TRUE(game.active("Canvas/Item store"));
        game.press("Canvas/Item store/Panel/Offers medic kits/1 medic kit/Buy");
        EXPECT_EQ(game.pref("medic_pack_count"), medic + 1);
        // The kit costs 120. From a start of 10 coins the pack makes 510 and the kit leaves 390,
        // which is the start + 380 expected on the label.
        EXPECT_EQ(game.pref("total_coins"), start + 500 - 120);
        EXPECT_EQ(game.get("Canvas/Item store/Panel/Coins/Value", "Text", "text"),
                  std::to_string(start + 380));
        game.press("Canvas/Item store/Panel/Back");
        EXPECT_TRUE(game.active("Canvas/Main menu"));
        EXPECT_FALSE(game.active("Canvas/Item store"));
        // Reads the log from its beginning, so the failed purchase above must not have logged an
        // error either.
        auto log = game.ask({{"cmd", "log"}, {"since", 0}});
        for (auto& l : log["lines"]) EXPECT_NE(l["level"], "error") << l["text"];
        EXPECT_EQ(game.wait_exit(), 0);
    }
}

// A removal of ads the store does not sell is told above the button: the wait, then the
// refusal or the cancellation; nothing is stored and the button stays.
TEST(Shops, ARemovalOfAdsNotSoldIsToldBesideTheButton) {
    const test::TempDir temp("shops");
    const std::string& dir = temp.path();
    make_returning_player(dir);
    Game game({"--headless", "--drive", "--data-dir", dir});
    game.to_main_menu();
    const std::string button = "Canvas/Main menu/Remove ads";
    const struct {
        const char* answer;
        const char* told;
    } cases[] = {{"cancel", "PURCHASE CANCELLED"}, {"fail", "PURCHASE FAILED"}};
    // Both cases run in one game, so the second also shows that the button can be pressed again
    // after a cancelled purchase.
    for (const auto& c : cases) {
        game.ask({{"cmd", "static"}, {"name", "purchase_service.answer"}, {"value", c.answer}});
        game.press(button);
        // Must be read before the seconds pass, as the store's answer replaces this text.
        EXPECT_EQ(game.get(button + "/Status", "Text", "text"), "WAITING FOR THE STORE...");
        game.ask({{"cmd", "seconds"}, {"s", 1.5}});
        EXPECT_EQ(game.get(button + "/Status", "Text", "text"), c.told) << c.answer;
        EXPECT_TRUE(game.active(button)) << c.answer;
        // Null means that the key was never stored, which differs from a stored 0.
        EXPECT_EQ(game.pref("RemoveAds"), nullptr) << c.answer;
    }
    EXPECT_EQ(game.wait_exit(), 0);
}

// The removal of ads is stored when the store answers, hides its button at once, and is
// still there in the next game.
TEST(Shops, RemovedAdsStayRemovedAfterARestart) {
    const test::GameDataDir temp("shops");
    const std::string& dir = temp.path();
    make_returning_player(dir);
    {
        Game game({"--headless", "--drive", "--data-dir", dir});
        game.to_main_menu();
        ASSERT_TRUE(game.active("Canvas/Main menu/Remove ads"));
        // No answer is set beforehand, so the purchase service uses its default, which here grants
        // the purchase.
        game.press("Canvas/Main menu/Remove ads");
        game.ask({{"cmd", "seconds"}, {"s", 1.5}});
        EXPECT_EQ(game.pref("RemoveAds"), 1);
        EXPECT_FALSE(game.active("Canvas/Main menu/Remove ads")) << "the bought removal shows now";
        // Going to the settings and back shows the main menu anew, which must not bring the button
        // back.
        game.press("Canvas/Main menu/Settings");
        game.press("Canvas/Settings/Back");
        EXPECT_TRUE(game.active("Canvas/Main menu"));
        EXPECT_FALSE(game.active("Canvas/Main menu/Remove ads"));
        EXPECT_EQ(game.wait_exit(), 0);
    }
    {
        // A new process on the same directory, so the 1 below can only come from what the first
        // game saved.
        Game game({"--headless", "--drive", "--data-dir", dir});
        game.to_main_menu();
        EXPECT_EQ(game.pref("RemoveAds"), 1);
        EXPECT_FALSE(game.active("Canvas/Main menu/Remove ads"));
        EXPECT_EQ(game.wait_exit(), 0);
    }
}

}  // namespace
