// Request lines a careless or hostile client may send, through the real binary: each gets a
// short, clear answer and the game keeps serving.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/game_process.h"

using nlohmann::json;

namespace {

// The enclosing object counts as a level too, so nested(31) is 32 deep and gets as far as the
// selector, while nested(32) is 33 deep and is refused. No node is called "nowhere", so a request
// that passes the depth check still fails, but with a different error.
std::string nested(size_t depth) {
    return R"({"cmd":"node","path":"nowhere","extra":)" + std::string(depth, '[') +
           std::string(depth, ']') + "}";
}

struct Case {
    std::string request;
    std::string error;  // part of the error; empty: the request succeeds
    // Left as {} it is null, which the check loop walks zero times.
    json answer;        // fields the answer must hold
};

TEST(HostileDriverInput, EachLineGetsAShortAnswerAndTheGameGoesOn) {
    // Declared before the game, so the folder outlives the process that uses it.
    const test::GameDataDir temp("hostile");
    // The path converts to a temporary string, which this reference keeps alive until the test
    // ends.
    const std::string& dir = temp.path();
    test::GameProcess game({"--headless", "--drive", "--data-dir", dir});
    // Order matters, as one process serves all the cases. Frame 2 is reached only if the refused
    // "frames" requests advanced nothing, "k" reads back the one value accepted, and "f" must not
    // exist because 1e39 (beyond a float's range) and true were both refused.
    const std::vector<Case> cases = {
        {R"({"cmd":"frames","n":1.5})", R"("n" must be an integer)", {}},
        {R"({"cmd":"frames","n":true})", R"("n" must be an integer)", {}},
        {R"({"cmd":"frames","n":-1})", R"("n" must be an integer from 0)", {}},
        {R"({"cmd":"frames","n":"3"})", R"("n" must be an integer)", {}},
        {R"({"cmd":"frames","n":18446744073709551615})", R"("n" must be an integer from 0)", {}},
        {R"({"cmd":"frames","n":2})", "", {{"frame", 2}}},
        {R"({"cmd":"seconds","s":false})", R"("s" must be a number)", {}},
        {R"({"cmd":"prefs_set","key":"k","type":"int","value":2147483648})",
         "from -2147483648 to 2147483647",
         {}},
        {R"({"cmd":"prefs_set","key":"k","type":"int","value":1.9})",
         R"("value" must be an integer)",
         {}},
        {R"({"cmd":"prefs_set","key":"k","type":"int","value":-2147483648})", "", {{"ok", true}}},
        {R"({"cmd":"prefs","key":"k"})", "", {{"type", "int"}, {"value", -2147483648LL}}},
        {R"({"cmd":"prefs_set","key":"f","type":"float","value":1e39})",
         R"("value" must be a number)",
         {}},
        {R"({"cmd":"prefs_set","key":"f","type":"float","value":true})",
         R"("value" must be a number)",
         {}},
        {R"({"cmd":"prefs","key":"f"})", "", {{"exists", false}}},
        {R"({"cmd":"prefs_set","key":"s","type":"string","value":7})",
         R"("value" must be a text)",
         {}},
        {R"({"cmd":"touch","phase":"began","x":"1","y":2})", R"("x" must be a number)", {}},
        {R"({"cmd":"key","key":"Space","down":1})", R"("down" must be a flag)", {}},
        {R"({"cmd":"log","since":-1})", R"("since" must be an integer)", {}},
        {R"({"cmd":"node","path":["Boot"]})", R"("path" must be a text)", {}},
        {R"({"cmd":"node"})", "a selector needs", {}},
        {nested(31), "no node for selector", {}},
        {nested(32), "nested deeper than 32", {}},
        {nested(100000), "nested deeper than 32", {}},
        {R"({"cmd":"node","path":")" + std::string(5000, 'x') + R"("})",
         "no node for selector",
         {}},
        {R"({"cmd":")" + std::string(5000, 'y') + R"("})", "unknown command yyy", {}},
        {R"({"cmd":"node","path":")" + std::string(2 << 20, 'z') + R"("})",
         "request longer than",
         {}},
        {"[" + std::string(3 << 20, ' '), "request longer than", {}},
        {R"({"cmd":"ping"})", "", {{"ok", true}}},
    };
    for (const auto& c : cases) {
        // Each request must yield exactly one line: a second answer to an oversized request would
        // be read as the reply to the next case.
        const std::string line = game.exchange(c.request);
        // Some requests run to megabytes, so failure messages quote only the first 80 characters.
        const std::string shown = c.request.substr(0, 80);
        ASSERT_FALSE(line.empty()) << "no answer to " << shown;
        // Holds for the 5000-character command as well, so an error cannot echo its input whole.
        EXPECT_LT(line.size(), 400u) << shown;
        const json answer = json::parse(line);
        if (!c.error.empty()) {
            EXPECT_EQ(answer["ok"], false) << shown;
            EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos)
                << shown << " -> " << line;
        }
        // Only the listed fields are compared; others in the reply are ignored.
        for (auto it = c.answer.begin(); it != c.answer.end(); ++it)
            EXPECT_EQ(answer[it.key()], it.value()) << shown << " -> " << line;
    }
    // A game killed by a signal would give -1 here.
    EXPECT_EQ(game.wait_exit(), 0);
}

}  // namespace
