// A battle through the real binary and its driver: from the main menu's Battle button
// through the lobby (name, continent, search) into the level scene, six turns (the player
// fires on odd turns, the bot by itself on even ones), to the result panel; and the lobby
// without a network.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/game_process.h"

namespace {

using nlohmann::json;

const std::string kLobby = "Canvas/Battle lobby";
// Built from kLobby during start-up, so it must stay below it: strings in one source file are
// initialised from top to bottom.
const std::string kForm = kLobby + "/Battle identity";
const std::string kBattle = "Canvas/Bot opponent";

// Owns one game and its data directory, and is strict about replies: ask() records a failure for
// each command the game refuses. Asking about a node that does not exist therefore fails the test,
// even where false is expected.
class BattleGame {
  public:
    // Loads the main menu directly instead of waiting through the start-up scenes. Extra flags go
    // after the standard ones.
    explicit BattleGame(std::vector<std::string> extra = {}) : dir_(make_dir()) {
        std::vector<std::string> args = {"--headless", "--drive", "--data-dir", dir_};
        args.insert(args.end(), extra.begin(), extra.end());
        game_ = std::make_unique<test::GameProcess>(args);
        ask({{"cmd", "prefs_set"}, {"key", "language_selected"}, {"type", "int"}, {"value", 0}});
        ask({{"cmd", "load"}, {"scene", "main_menu"}});
        frames(5);
    }
    ~BattleGame() { std::filesystem::remove_all(dir_); }

    json ask(const json& request) {
        const std::string answer = game_->exchange(request.dump());
        // Throws because the callers read fields from the reply straight away; the test framework
        // reports the exception as a failure and ends the test.
        if (answer.empty()) throw std::runtime_error("the game stopped answering");
        json reply = json::parse(answer);
        EXPECT_EQ(reply.value("ok", false), true) << request.dump() << " -> " << answer;
        return reply;
    }
    json frames(int n) { return ask({{"cmd", "frames"}, {"n", n}}); }
    // Zero frames advance nothing, so this reads the game clock without moving it.
    double time() { return frames(0)["time"].get<double>(); }
    void press(const std::string& path) {
        ask({{"cmd", "press"}, {"path", path}});
        frames(1);
    }
    bool shown(const std::string& path) {
        return ask({{"cmd", "node"}, {"path", path}})["activeInHierarchy"].get<bool>();
    }
    json get(const std::string& path, const std::string& script, const std::string& field) {
        return ask({{"cmd", "get"}, {"path", path}, {"script", script}, {"field", field}})["value"];
    }
    std::string text(const std::string& path) { return get(path, "Text", "text"); }
    std::string scene() { return ask({{"cmd", "scene"}})["active"]; }
    // The field counts upward whatever its name suggests: 1 is the player's first turn, 6 the
    // bot's last, and 0 is expected once the battle has been left.
    int turn() { return ask({{"cmd", "static"}, {"name", "InGameGUI.remain_round"}})["value"]; }
    // Every line written to the log since the start.
    std::vector<std::string> log() {
        const json lines = ask({{"cmd", "log"}, {"since", 0}})["lines"];
        std::vector<std::string> out;
        for (const json& l : lines) out.push_back(l["text"]);
        return out;
    }

  private:
    // Static because it runs in the initialiser list, before the members exist.
    static std::string make_dir() {
        char tmpl[] = "/tmp/quelmoria-battle-XXXXXX";
        return mkdtemp(tmpl);
    }
    std::string dir_;
    std::unique_ptr<test::GameProcess> game_;
};

TEST(Battle, PlayedFromTheLobbyToItsResult) {
    BattleGame game;
    game.press("Canvas/Main menu/Battle");
    ASSERT_TRUE(game.shown(kForm));
    // The name field takes typed text; Return hands it to the form.
    game.press(kForm + "/Name field");
    // The leading spaces are deliberate: the saved name is expected to be "Hawk" without them.
    game.ask({{"cmd", "text"}, {"text", "  Hawk"}});
    game.frames(1);
    // The key stays down for one frame, so the game sees the press before the release.
    game.ask({{"cmd", "key"}, {"key", "Return"}, {"down", true}});
    game.frames(1);
    game.ask({{"cmd", "key"}, {"key", "Return"}, {"down", false}});
    game.press(kForm + "/Continent");
    EXPECT_EQ(game.ask({{"cmd", "prefs"}, {"key", "name"}})["value"], "Hawk");
    EXPECT_EQ(game.ask({{"cmd", "prefs"}, {"key", "continent"}})["value"], "Asia");

    game.press(kForm + "/Find opponent");
    const double pressed = game.time();
    std::string opponent;
    // Polls every 6 frames, 0.1 s at 60 a second. The opponent's name is kept from each look
    // because the lobby is gone once the level has loaded. The 12 s cap stops a search that never
    // ends, and the scene check below then fails.
    while (game.scene() == "main_menu" && game.time() - pressed < 12) {
        if (game.shown(kLobby + "/Match/Opponent/Name"))
            opponent = game.text(kLobby + "/Match/Opponent/Name");
        game.frames(6);
    }
    ASSERT_EQ(game.scene(), "1");
    const double searched = game.time() - pressed;
    // The measured time can run up to one poll, 0.1 s, past the real change of scene.
    EXPECT_GE(searched, 4.0);
    EXPECT_LE(searched, 11.2);
    EXPECT_FALSE(opponent.empty());
    // The opponent shown in the lobby must be the one handed to the level.
    EXPECT_EQ(game.get("game_data", "game_data", "oPlayer_name"), opponent);

    // Six turns: the controls show on the player's turns only; the bot fires by itself.
    int last = 0;
    // A limit against a battle that hangs: 6 * 60 * 4 = 1440 steps of 15 frames are 360 s, a
    // minute for each of the six turns.
    for (int step = 0; step < 6 * 60 * 4 && !game.shown(kBattle + "/Battle result"); ++step) {
        game.frames(15);
        const int turn = game.turn();
        // Each turn is checked, and fired on, just once, when its number first appears.
        if (turn == last) continue;
        last = turn;
        // Half a second for the controls to change over before they are checked.
        game.frames(30);
        SCOPED_TRACE("turn " + std::to_string(turn));
        const bool player_turn = turn % 2 == 1;
        EXPECT_EQ(game.shown(kBattle + "/Fire"), player_turn);
        // This script is enabled exactly when the player's own controls are hidden.
        EXPECT_EQ(game.get("Player", "MouseLook_AI", "enabled"), !player_turn);
        if (player_turn) game.press(kBattle + "/Fire");
    }
    // Catches a battle that ended early or ran into the step limit.
    EXPECT_EQ(last, 6);
    ASSERT_TRUE(game.shown(kBattle + "/Battle result"));
    // The bot's last shot raised the scope; the result is read without it or the turn's panel.
    game.frames(30);
    EXPECT_FALSE(game.shown("Canvas/Scope"));
    EXPECT_FALSE(game.shown("Canvas/Battle panel"));
    const std::string result = game.text(kBattle + "/Battle result/Panel/Result");
    EXPECT_TRUE(result == "YOU WIN" || result == "YOU LOSE" || result == "DRAW") << result;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the name and a colon.
    EXPECT_EQ(game.text(kBattle + "/Battle result/Panel/Player scores").rfind("Hawk:", 0), 0u);
    EXPECT_EQ(game.text(kBattle + "/Battle result/Panel/Opponent scores").rfind(opponent + ":", 0),
              0u);

    game.press(kBattle + "/Battle result/Panel/Leave");
    // Ten seconds of game time for the way back to the menu.
    game.frames(600);
    EXPECT_EQ(game.scene(), "main_menu");
    EXPECT_EQ(game.turn(), 0);
}

// Goes to the search without typing a name, so the missing network is the only obstacle tested.
TEST(Battle, WithoutANetworkTheLobbySaysSoAndOffersRetry) {
    BattleGame game({"--offline"});
    game.press("Canvas/Main menu/Battle");
    game.press(kForm + "/Find opponent");
    game.frames(30);
    EXPECT_TRUE(game.shown(kLobby + "/No network"));
    // The panel must exist but be hidden, since ask() would record a failure for an unknown path.
    EXPECT_FALSE(game.shown(kLobby + "/Match"));
    EXPECT_EQ(game.scene(), "main_menu");
    // Entries are compared whole, so the logged line must match to the byte, punctuation included.
    const std::vector<std::string> log = game.log();
    EXPECT_NE(
        std::find(log.begin(), log.end(),
                  "The network is not available,Please check your network settings\xEF\xBC\x81"),
        log.end())
        << testing::PrintToString(log);
    game.press(kLobby + "/No network/Panel/Back");
    EXPECT_FALSE(game.shown(kLobby + "/No network"));
    EXPECT_TRUE(game.shown("Canvas/Main menu"));
}

}  // namespace
