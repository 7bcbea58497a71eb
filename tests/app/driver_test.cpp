// Drives the real game binary over its JSON-lines protocol.
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/game_process.h"

using nlohmann::json;

namespace {

class GameProcess : public test::GameProcess {
public:
    using test::GameProcess::GameProcess;
    json ask(const std::string& line) {
        const std::string answer = exchange(line);
        return answer.empty() ? json() : json::parse(answer);
    }
};

std::string temp_dir() {
    char tmpl[] = "/tmp/quelmoria-driver-XXXXXX";
    return mkdtemp(tmpl);
}

TEST(Driver, AnswersEachLineAndSurvivesBadOnes) {
    const std::string dir = temp_dir();
    GameProcess game({"--headless", "--drive", "--data-dir", dir, "--seed", "7"});
    EXPECT_EQ(game.ask(R"({"cmd":"ping"})")["ok"], true);
    auto bad = game.ask("this is not json");
    EXPECT_EQ(bad["ok"], false);
    EXPECT_TRUE(bad["error"].is_string());
    EXPECT_EQ(game.ask(R"({"cmd":"warp"})")["ok"], false);
    auto f = game.ask(R"({"cmd":"frames","n":30})");
    EXPECT_EQ(f["frame"], 30);
    EXPECT_NEAR(f["time"].get<double>(), 0.5, 1e-6);
    EXPECT_EQ(f["timeScale"], 1.0);
    auto s = game.ask(R"({"cmd":"seconds","s":0.5})");
    EXPECT_EQ(s["frame"], 60);
    EXPECT_EQ(game.ask(R"({"cmd":"scene"})")["active"], "boot");

    auto node = game.ask(R"({"cmd":"node","path":"Boot/Settings"})");
    EXPECT_EQ(node["scripts"], json::array({"GameManager1"}));
    auto set = game.ask(R"({"cmd":"set","path":"Boot","script":"Transform","field":"position","value":[1,2,3]})");
    EXPECT_EQ(set["value"], json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(game.ask(R"({"cmd":"node","path":"Boot/Settings"})")["position"], json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(game.ask(R"({"cmd":"node","path":"Nowhere"})")["ok"], false);
    EXPECT_EQ(game.ask(R"({"cmd":"static","name":"GameManager1.isSoundMute","value":true})")["value"], true);

    EXPECT_EQ(game.ask(R"({"cmd":"prefs_set","key":"total_coins","type":"int","value":500})")["ok"], true);
    auto p = game.ask(R"({"cmd":"prefs","key":"total_coins"})");
    EXPECT_EQ(p["type"], "int");
    EXPECT_EQ(p["value"], 500);
    EXPECT_EQ(game.ask(R"({"cmd":"prefs","key":"missing"})")["exists"], false);

    game.ask(R"({"cmd":"message","path":"Boot","message":"Click"})");
    auto log = game.ask(R"({"cmd":"log","since":0})");
    bool saw = false;
    for (auto& l : log["lines"]) saw |= l["text"] == "SendMessage Click has no receiver!";
    EXPECT_TRUE(saw);
    EXPECT_EQ(game.ask(R"({"cmd":"log","since":100000})")["lines"].size(), 0u);
    EXPECT_EQ(game.ask(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_EQ(game.wait_exit(), 0);

    // The saved game is there for the next run.
    GameProcess again({"--headless", "--drive", "--data-dir", dir});
    EXPECT_EQ(again.ask(R"({"cmd":"prefs","key":"total_coins"})")["value"], 500);
    EXPECT_EQ(again.wait_exit(), 0);  // end of input saves and exits 0
    std::filesystem::remove_all(dir);
}

TEST(Driver, BadFlagsGiveUsageAndExitCodeTwo) {
    for (auto args : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--seed", "x"}, {"--platform", "windows"}, {"--date", "2026-13-01"}, {"--scene"}}) {
        GameProcess game(args);
        EXPECT_EQ(game.wait_exit(), 2) << args.front();
    }
}

}  // namespace
