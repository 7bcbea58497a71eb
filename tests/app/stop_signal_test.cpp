// SIGTERM and SIGINT save and quit the game as closing its window does.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/game_process.h"

namespace {

std::string saved_prefs(const std::string& dir) {
    std::ifstream in(dir + "/prefs.json");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(StopSignal, SavesAndExitsCleanly) {
    struct Case {
        std::vector<std::string> args;
        int signal;
        bool drive;  // sets a pref over the driver first, which only the final save writes
        bool busy;   // the signal comes in the middle of a long request
    };
    for (const auto& c : std::vector<Case>{
             {{"--drive"}, SIGTERM, true, false},  // a window on the offscreen driver
             {{"--drive"}, SIGINT, true, false},
             {{"--headless", "--drive"}, SIGTERM, true, false},
             {{"--headless", "--drive"}, SIGINT, true, true},
             {{"--scene", "demo"}, SIGTERM, false, false},  // the window's own frame loop
             {{"--headless", "--scene", "demo"}, SIGINT, false, false},
         }) {
        const test::GameDataDir temp("signal");
        const std::string& dir = temp.path();
        auto args = c.args;
        args.insert(args.end(), {"--data-dir", dir});
        test::GameProcess game(args);
        if (c.drive) {
            const auto answer = game.exchange(
                R"({"cmd":"prefs_set","key":"signal_test","type":"int","value":4242})");
            ASSERT_NE(answer.find("\"ok\":true"), std::string::npos) << answer;
            if (c.busy) {
                game.send(R"({"cmd":"frames","n":10000000})");
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        }
        EXPECT_EQ(game.stop_with(c.signal), 0) << args[0] << " signal " << c.signal;
        if (c.drive) {
            EXPECT_NE(saved_prefs(dir).find("4242"), std::string::npos) << args[0];
        }
    }
}

}  // namespace
