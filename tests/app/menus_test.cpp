// The menus through the real binary: a first launch from the boot scene to a running level
// with the mouse's route (consent, main menu, mission 1, level 1, shop, Play), the next
// launch without the consent question, and a screenshot of the main menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/image.h"
#include "tests/app/game_process.h"
#include "tests/app/picture_check.h"

namespace {

using nlohmann::json;

class Game : public test::GameProcess {
  public:
    using test::GameProcess::GameProcess;
    json ask(const std::string& line) {
        const std::string answer = exchange(line);
        return answer.empty() ? json() : json::parse(answer);
    }
    json press(const std::string& path) {
        json r = ask(json{{"cmd", "press"}, {"path", path}}.dump());
        ask(R"({"cmd":"frames","n":2})");
        return r;
    }
    bool active(const std::string& path) {
        return ask(json{{"cmd", "node"}, {"path", path}}.dump())["activeInHierarchy"] == true;
    }
    std::string scene() { return ask(R"({"cmd":"scene"})")["active"]; }
    json pref(const std::string& key) {
        return ask(json{{"cmd", "prefs"}, {"key", key}}.dump())["value"];
    }
};

TEST(Menus, FirstLaunchFromConsentToLevelOneThenStraightToTheMenu) {
    const test::GameDataDir temp("menus");
    const std::string& dir = temp.path();
    {
        Game game({"--headless", "--drive", "--data-dir", dir});
        ASSERT_EQ(game.ask(R"({"cmd":"frames","n":2})")["ok"], true);
        EXPECT_EQ(game.scene(), "boot");
        EXPECT_TRUE(game.active("Canvas/Consent"));
        EXPECT_FALSE(game.active("Canvas/Loading"));
        EXPECT_EQ(game.pref("total_coins"), 10);

        game.press("Canvas/Consent/Panel/Accept");
        EXPECT_EQ(game.pref("UserConsent"), 1);
        game.ask(R"({"cmd":"seconds","s":6.5})");
        EXPECT_EQ(game.scene(), "boot");  // the bar runs for 7 seconds
        // No geo-IP server answers here, which reads as the gated country: a player from any
        // other country gets the first-start language prompt.
        EXPECT_EQ(game.pref("which_country"), "Pakistan");
        game.ask(R"({"cmd":"prefs_set","key":"which_country","type":"string","value":"Norway"})");
        game.ask(R"({"cmd":"seconds","s":0.6})");
        EXPECT_EQ(game.scene(), "main_menu");
        EXPECT_EQ(game.pref("levels_unlocked"), 1);

        // The first start asks for a language; its Back leads to the main menu.
        EXPECT_TRUE(game.active("Canvas/Languages"));
        game.press("Canvas/Languages/Back");
        EXPECT_TRUE(game.active("Canvas/Main menu"));
        game.press("Canvas/Main menu/Play");
        EXPECT_TRUE(game.active("Canvas/Missions"));
        EXPECT_FALSE(game.active("Canvas/Missions/Mission 2/Open"));
        game.press("Canvas/Missions/Mission 1/Open");
        EXPECT_TRUE(game.active("Canvas/Levels/Page 1/Slot 1/Level 1"));
        EXPECT_FALSE(game.active("Canvas/Levels/Page 1/Slot 2/Level 2"));
        game.press("Canvas/Levels/Page 1/Slot 1/Level 1");
        EXPECT_TRUE(game.active("Canvas/Weapon_Selection"));
        game.press("Canvas/Weapon_Selection/Play");
        EXPECT_TRUE(game.active("Canvas/Loading"));
        game.ask(R"({"cmd":"frames","n":90})");
        EXPECT_EQ(game.scene(), "1");
        EXPECT_EQ(game.ask(R"({"cmd":"static","name":"GameManager.level_no"})")["value"], 1);
        EXPECT_EQ(game.ask(R"({"cmd":"find","tag":"ingamegui"})")["paths"].size(), 1u);
        auto log = game.ask(R"({"cmd":"log","since":0})");
        for (auto& l : log["lines"]) EXPECT_NE(l["level"], "error") << l["text"];
        EXPECT_EQ(game.ask(R"({"cmd":"quit"})")["ok"], true);
        EXPECT_EQ(game.wait_exit(), 0);
    }
    {
        Game again({"--headless", "--drive", "--data-dir", dir});
        again.ask(R"({"cmd":"frames","n":2})");
        EXPECT_FALSE(again.active("Canvas/Consent"));
        EXPECT_TRUE(again.active("Canvas/Loading"));
        again.ask(R"({"cmd":"seconds","s":7.2})");
        EXPECT_EQ(again.scene(), "main_menu");
        EXPECT_TRUE(again.active("Canvas/Main menu"));  // the language was chosen last time
        EXPECT_FALSE(again.active("Canvas/Languages"));
        EXPECT_EQ(again.wait_exit(), 0);
    }
}

TEST(Menus, MainMenuIsDrawnWithoutADisplay) {
    const test::GameDataDir temp("menus");
    const std::string& dir = temp.path();
    const std::string png = dir + "/menu.png";
    // A returning player: consent answered and a language chosen, so the main menu shows.
    {
        Game setup({"--headless", "--drive", "--data-dir", dir});
        setup.ask(R"({"cmd":"prefs_set","key":"UserConsent","type":"int","value":1})");
        setup.ask(R"({"cmd":"prefs_set","key":"language_selected","type":"int","value":1})");
        setup.ask(R"({"cmd":"prefs_set","key":"total_coins","type":"int","value":4321})");
        ASSERT_EQ(setup.wait_exit(), 0);
    }
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") +
                            QUELMORIA_BINARY +
                            " --headless --scene main_menu --frames 5 --screenshot " + png +
                            " --data-dir " + dir + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    engine::render::Image img;
    ASSERT_TRUE(engine::render::read_png(png, img));
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    auto px = [&](int x, int y) { return test::pixel(img, x, y); };
    auto count = [&](int x0, int y0, int x1, int y1, const std::function<bool(glm::ivec3)>& pred) {
        return test::count_pixels(img, x0, y0, x1, y1, pred);
    };
    auto white = [](glm::ivec3 c) { return c.x > 200 && c.y > 200 && c.z > 200; };
    auto red = [](glm::ivec3 c) { return c.x > 170 && c.y < 80 && c.z < 60; };
    auto gold = [](glm::ivec3 c) { return c.x > 200 && c.y > 160 && c.z < 110; };
    // The Play button: red with its white label, in the middle of the screen.
    EXPECT_GT(count(460, 300, 820, 400, red), 15000) << "no Play button";
    EXPECT_GT(count(540, 320, 740, 380, white), 400) << "no Play label";
    // The gold title across the top and the coin counter in the top-right corner.
    EXPECT_GT(count(330, 80, 950, 180, gold), 4000) << "no title";
    EXPECT_GT(count(1120, 25, 1250, 75, gold), 150) << "no coin count";
    // The dark background, and the row of four coloured buttons under Play.
    auto brightness = [&](int x, int y) { return px(x, y).x + px(x, y).y + px(x, y).z; };
    EXPECT_LT(brightness(640, 640), 200);
    for (int x : {235, 505, 775, 1045}) EXPECT_GT(brightness(x, 478), 250) << "no button at " << x;
}

}  // namespace
