// Drives the real game binary over its JSON-lines protocol.
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/game_process.h"

using nlohmann::json;

namespace {

// Takes the raw line instead of a json value, so that a test can also send text that is not JSON.
class GameProcess : public test::GameProcess {
  public:
    using test::GameProcess::GameProcess;
    json ask(const std::string& line) {
        const std::string answer = exchange(line);
        return answer.empty() ? json() : json::parse(answer);
    }
};

// One long session whose steps build on each other: frame numbers, the moved node and the saved
// coins carry over from earlier commands, so the order matters.
TEST(Driver, AnswersEachLineAndSurvivesBadOnes) {
    // Declared before the games, so it is destroyed after them and outlives the processes that use
    // it.
    const test::GameDataDir temp("driver");
    const std::string& dir = temp.path();
    GameProcess game({"--headless", "--drive", "--data-dir", dir, "--seed", "7"});
    EXPECT_EQ(game.ask(R"({"cmd":"ping"})")["ok"], true);
    // The reply must be an error and not an exit; the commands after it show that the game is
    // still listening.
    auto bad = game.ask("this is not json");
    EXPECT_EQ(bad["ok"], false);
    EXPECT_TRUE(bad["error"].is_string());
    EXPECT_EQ(game.ask(R"({"cmd":"warp"})")["ok"], false);
    auto f = game.ask(R"({"cmd":"frames","n":30})");
    // Exactly 30, so the refused lines before it advanced no frame. At 60 frames a second that is
    // 0.5 s.
    EXPECT_EQ(f["frame"], 30);
    EXPECT_NEAR(f["time"].get<double>(), 0.5, 1e-6);
    EXPECT_EQ(f["timeScale"], 1.0);
    auto s = game.ask(R"({"cmd":"seconds","s":0.5})");
    // Another 0.5 s is 30 more frames, counted on from the earlier 30.
    EXPECT_EQ(s["frame"], 60);
    EXPECT_EQ(game.ask(R"({"cmd":"scene"})")["active"], "boot");

    auto node = game.ask(R"({"cmd":"node","path":"Boot/Settings"})");
    EXPECT_EQ(node["scripts"], json::array({"GameManager1"}));
    auto set = game.ask(
        R"({"cmd":"set","path":"Boot","script":"Transform","field":"position","value":[1,2,3]})");
    EXPECT_EQ(set["value"], json::array({1.0, 2.0, 3.0}));
    // Only the parent was moved. The child reports the same point, so positions are read in the
    // world and not relative to the parent.
    EXPECT_EQ(game.ask(R"({"cmd":"node","path":"Boot/Settings"})")["position"],
              json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(game.ask(R"({"cmd":"node","path":"Nowhere"})")["ok"], false);
    EXPECT_EQ(
        game.ask(R"({"cmd":"static","name":"GameManager1.isSoundMute","value":true})")["value"],
        true);

    EXPECT_EQ(game.ask(R"({"cmd":"prefs_set","key":"total_coins","type":"int","value":500})")["ok"],
              true);
    auto p = game.ask(R"({"cmd":"prefs","key":"total_coins"})");
    EXPECT_EQ(p["type"], "int");
    EXPECT_EQ(p["value"], 500);
    // An unset key is answered with exists = false, not treated as a refused command.
    EXPECT_EQ(game.ask(R"({"cmd":"prefs","key":"missing"})")["exists"], false);

    game.ask(R"({"cmd":"message","path":"Boot","message":"Click"})");
    auto log = game.ask(R"({"cmd":"log","since":0})");
    bool saw = false;
    // Other lines may be in the log as well, so one match anywhere is enough.
    for (auto& l : log["lines"]) saw |= l["text"] == "SendMessage Click has no receiver!";
    EXPECT_TRUE(saw);
    // Asking from beyond the end of the log gives an empty list, not an error.
    EXPECT_EQ(game.ask(R"({"cmd":"log","since":100000})")["lines"].size(), 0u);
    EXPECT_EQ(game.ask(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_EQ(game.wait_exit(), 0);

    // The saved game is there for the next run.
    GameProcess again({"--headless", "--drive", "--data-dir", dir});
    EXPECT_EQ(again.ask(R"({"cmd":"prefs","key":"total_coins"})")["value"], 500);
    EXPECT_EQ(again.wait_exit(), 0);  // end of input saves and exits 0
}

// Nodes that share a name are told apart by an index counted from 1. The test checks that such
// paths mean the same thing in references, selectors and child lists.
TEST(Driver, ReferencesToSameNamedSiblingsReadBack) {
    const test::GameDataDir temp("driver");
    const std::string& dir = temp.path();
    GameProcess game({"--headless", "--drive", "--data-dir", dir});
    game.ask(R"({"cmd":"load","scene":"1"})");
    // Two siblings share this name: the label, then the figure the won panel writes to.
    const std::string panel = "Canvas/Level won panel/Panel";
    auto ref = game.ask(
        R"({"cmd":"get","path":"Canvas/Level won panel","script":"level_success","field":"more_than_rings_text"})");
    ASSERT_EQ(ref["value"]["node"], panel + "/High-ring shots[2]");
    // Merges the caller's selector into a request for the text field, working on a copy so that
    // the caller's value is untouched.
    auto text_at = [&](const json& selector) {
        json req = selector;
        req.update(json{{"cmd", "get"}, {"script", "Text"}, {"field", "text"}});
        return game.ask(req.dump())["value"];
    };
    EXPECT_EQ(text_at({{"path", panel + "/High-ring shots"}}),
              "High-ring shots");  // plain: the first
    // [1] and the plain name lead to the same node, the label.
    EXPECT_EQ(text_at({{"path", panel + "/High-ring shots[1]"}}), "High-ring shots");
    // The reference leads to the second sibling, whose text differs; if the index were dropped,
    // the label would be read again.
    EXPECT_NE(text_at({{"path", ref["value"]["node"]}}), "High-ring shots");
    // A reference read back is accepted by set, and a listed child step leads to the child.
    json set{{"cmd", "set"},
             {"path", "Canvas/Level won panel"},
             {"script", "level_success"},
             {"field", "more_than_rings_text"},
             {"value", ref["value"]}};
    EXPECT_EQ(game.ask(set.dump())["value"], ref["value"]);
    const json listed = game.ask(json{{"cmd", "node"}, {"path", panel}}.dump());
    // Each listed name must come back unchanged in the node's own path, so a caller can walk the
    // tree from the lists alone.
    for (const auto& child : listed["children"]) {
        const std::string path = panel + "/" + child.get<std::string>();
        EXPECT_EQ(game.ask(json{{"cmd", "node"}, {"path", path}}.dump())["path"], path);
    }
    EXPECT_EQ(game.wait_exit(), 0);
}

// Sends the same message to a node first inactive and then active, then with good and bad
// arguments, and checks the reason given for each refusal.
TEST(Driver, MessageSaysWhetherTheReceiverTookIt) {
    const test::GameDataDir temp("driver");
    const std::string& dir = temp.path();
    GameProcess game({"--headless", "--drive", "--data-dir", dir});
    game.ask(R"({"cmd":"load","scene":"1"})");
    EXPECT_EQ(
        game.ask(
            R"({"cmd":"message","path":"Level clock","message":"add_time","arg":1})")["reason"],
        "the node is inactive");
    // Starting the game is what activates the clock; before this, the same message was refused.
    game.ask(R"({"cmd":"message","path":"Level start","message":"start_the_game"})");
    game.ask(R"({"cmd":"frames","n":5})");
    struct Case {
        std::string arg;  // JSON, or empty for none
        bool delivered;
        std::string reason;
    };
    // A whole number is accepted where a decimal is needed, but text and a missing argument are
    // refused with different reasons.
    for (const Case& c : std::vector<Case>{
             {"10", true, ""},
             {"2.5", true, ""},
             {R"("ten")", false, "time_controller.add_time needs a decimal argument, got text"},
             {"", false, "time_controller.add_time needs a decimal argument, got none"},
         }) {
        json req{{"cmd", "message"}, {"path", "Level clock"}, {"message", "add_time"}};
        if (!c.arg.empty()) req["arg"] = json::parse(c.arg);
        auto answer = game.ask(req.dump());
        EXPECT_EQ(answer["delivered"], c.delivered) << c.arg;
        // A delivered message may carry no reason; the default "" makes that equal to the expected
        // empty text.
        EXPECT_EQ(answer.value("reason", ""), c.reason) << c.arg;
    }
    // Quiet mode still reports in the answer that nothing received the message.
    auto none =
        game.ask(R"({"cmd":"message","path":"Level clock","message":"no_such","mode":"quiet"})");
    EXPECT_EQ(none["delivered"], false);
    EXPECT_EQ(none["reason"], "no script on the node receives \"no_such\"");
    EXPECT_EQ(game.wait_exit(), 0);
}

TEST(Driver, BadFlagsGiveUsageAndExitCodeTwoAndWriteNothing) {
    const test::GameDataDir temp("driver");
    const std::string& dir = temp.path();
    const std::string file = dir + "/plain-file";
    // Creates an empty file. Its size is checked after each case, so a game that wrote into it
    // would be noticed.
    std::fclose(std::fopen(file.c_str(), "w"));
    struct Case {
        std::vector<std::string> args;
        std::string message;  // part of what standard error says
    };
    // The rows sit on the edges of what is valid: 2023 has no 29 February, and 0 and 151 lie just
    // outside the levels 1 to 150. The last two point the data directory at a plain file and at a
    // path beneath one.
    for (const auto& c : std::vector<Case>{
             {{"--bogus"}, "unknown option --bogus"},
             {{"--seed", "x"}, "--seed"},
             {{"--platform", "windows"}, "--platform"},
             {{"--date", "2026-13-01"}, "--date"},
             {{"--date", "2024-02-31"}, "--date"},
             {{"--date", "2023-02-29"}, "--date"},
             {{"--scene"}, "--scene needs a value"},
             {{"--scene", "nowhere"}, "--scene nowhere is not a scene"},
             {{"--level", "-5"}, "--level must be a whole number from 1 to 150"},
             {{"--level", "0"}, "--level"},
             {{"--level", "151"}, "--level"},
             {{"--level", "999999"}, "--level"},
             {{"--fps", "-1"}, "--fps"},
             {{"--data-dir", file}, "is not a directory"},
             {{"--data-dir", file + "/under"}, "which is not a directory"},
         }) {
        std::vector<std::string> args = c.args;
        // Goes in front so that a bare "--scene" stays last and really lacks a value. The
        // directory does not exist yet, so finding it afterwards means the game wrote something
        // before refusing.
        if (args.front() != "--data-dir") args.insert(args.begin(), {"--data-dir", dir + "/fresh"});
        const std::string errors = dir + "/stderr";
        GameProcess game(args, errors);
        // The process must have ended before its error output is read, or the text could be
        // incomplete.
        EXPECT_EQ(game.wait_exit(), 2) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
        std::ifstream in(errors);
        const std::string said((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_THAT(said, testing::HasSubstr(c.message));
        EXPECT_FALSE(std::filesystem::exists(dir + "/fresh")) << "written for " << c.args[0];
        EXPECT_EQ(std::filesystem::file_size(file), 0u);
    }
    // The edges that are valid still start.
    for (auto args : std::vector<std::vector<std::string>>{
             {"--level", "150", "--date", "2024-02-29"}, {"--level", "1", "--scene", "demo"}}) {
        // Levels 1 and 150 and a real leap day must be accepted; one headless frame is enough to
        // show that the game starts.
        args.insert(args.end(), {"--headless", "--frames", "1", "--data-dir", dir + "/ok"});
        GameProcess game(args);
        EXPECT_EQ(game.wait_exit(), 0) << args[0] << " " << args[1];
    }
}

}  // namespace
