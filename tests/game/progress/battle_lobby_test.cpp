/*
 * Checks the battle lobby, from its plain text and score rules up to a whole search for an
 * opponent. The first tests call static helpers of the form and the match panel, or a bare
 * ShootingPlayer. The lobby tests build a small node tree with a network they can switch, press
 * the battle button and step frames, and the status goes through Connected and MatchPlayer to
 * Matched. The player's name and continent and the invented opponent end up in the shared game
 * data, where the tests read them back.
 */
#include <gmock/gmock.h>

#include <set>

#include "engine/core/random.h"
#include "engine/service/reachability.h"
#include "game/progress/Battle_UI.h"
#include "game/progress/Getting_Input.h"
#include "game/progress/ShootingPlayer.h"
#include "game/progress/UI_Battle_MatchPlayerUI.h"
#include "tests/game/progress/progress_fixture.h"

namespace test {
namespace {

using game::BattleStatus;
using game::Getting_Input;
using game::ShootingPlayer;

class BattleNames : public WorldTest {};  // names are drawn from the world's random source

// With 30 equally likely names, the chance that 600 draws miss even one is about 30 * (29/30)^600,
// or 4 in 100 million, so a failure here points at the drawing and not at bad luck.
TEST_F(BattleNames, ThirtyInventedNamesDrawnUniformly) {
    const auto& names = ShootingPlayer::names();
    EXPECT_EQ(std::string(names.front()), "John");
    EXPECT_EQ(std::string(names.back()), "Charles");
    // A set drops repeats, so a size of 30 means thirty different names.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 30u);
    std::set<std::string> drawn;
    ShootingPlayer p;
    for (int i = 0; i < 600; ++i) {
        p.SetRandomName();
        drawn.insert(p.playerName);
    }
    EXPECT_EQ(drawn, std::set<std::string>(names.begin(), names.end()));
}

// Rounds are indexed 0 to 2. Scores for one round accumulate, 8 + 3 = 11, and the total is 11 + 10
// = 21; the two 50s at indexes 3 and -1 must leave no trace in it.
TEST(BattleRounds, ScoresAddUpAndRoundsPastTheThirdAreIgnored) {
    ShootingPlayer p;
    p.SetRoundScore(0, 8);
    p.SetRoundScore(0, 3);
    p.SetRoundScore(2, 10);
    p.SetRoundScore(3, 50);
    p.SetRoundScore(-1, 50);
    p.SetRoundWin(1);
    p.SetRoundWin(3);
    EXPECT_EQ(p.GetRoundData(0)->score, 11);
    EXPECT_EQ(p.GetRoundData(3), nullptr);
    EXPECT_TRUE(p.GetRoundWin(1));
    EXPECT_FALSE(p.GetRoundWin(0));
    EXPECT_FALSE(p.GetRoundWin(3));
    EXPECT_EQ(p.total_score(), 21);
}

TEST(BattleLobbyText, MatchTimeIsMinutesAndSecondsPastTheHour) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Whole hours are dropped, not carried into the minutes: 3725 s is 1 h 2 min 5 s and shows
    // 02:05, and 3659 s is 60 min 59 s and shows 00:59. A negative time shows as zero.
    for (const Case& c : {Case{0, "00:00"}, Case{7, "00:07"}, Case{65, "01:05"}, Case{600, "10:00"},
                          Case{3659, "00:59"}, Case{3725, "02:05"}, Case{-4, "00:00"}}) {
        EXPECT_EQ(game::UI_Battle_MatchPlayerUI::match_time_text(c.seconds), c.text) << c.seconds;
    }
}

TEST(BattleLobbyText, TypedNamesAreStoredClean) {
    struct Case {
        std::string typed, stored;
    };
    // The limit of 16 counts characters, not bytes: the mixed-script name has 18, many of them
    // several bytes long, and loses only its last two. Control characters go one by one, so
    // dropping the escape byte leaves its "[31m" behind as ordinary text. Malformed UTF-8 is
    // removed without harming the letters around it, and so is the valid but invisible U+202E,
    // which would reverse the text after it.
    const Case cases[] = {
        {"Hawk", "Hawk"},
        {"  Hawk Eye  ", "Hawk Eye"},
        {"", ""},
        {"    ", ""},
        {"Abcdefghijklmnopqrstuvwxyz", "Abcdefghijklmnop"},  // 16 characters
        {"Ünïcødé名前テスト漢字かなカナ", "Ünïcødé名前テスト漢字かな"},
        {"Bad\x01\x1b[31mName\x7f", "Bad[31mName"},
        {"Half\xE2\x82", "Half"},          // a cut sequence
        {"Over\xC0\xAFlong", "Overlong"},  // an overlong slash
        {"Right\xE2\x80\xAEto left", "Rightto left"},
    };
    for (const Case& c : cases) EXPECT_EQ(Getting_Input::clean_name(c.typed), c.stored) << c.typed;
    // Cleaning may leave an empty name; the default is put in by this separate step.
    EXPECT_EQ(Getting_Input::shown_name(""), "Player");
    EXPECT_EQ(Getting_Input::shown_name("Hawk"), "Hawk");
}

TEST(BattleLobbyText, ContinentIsTheFlagNameAfterTheFirstDot) {
    EXPECT_EQ(Getting_Input::continent_of({"flags/flag.Asia"}), "Asia");
    // Only the first dot splits, so later dots stay in the continent; a name without a dot is
    // taken whole.
    EXPECT_EQ(Getting_Input::continent_of({"a.b.c"}), "b.c");
    EXPECT_EQ(Getting_Input::continent_of({"Europe"}), "Europe");
}

// A network that comes and goes as the test says.
class TestNetwork final : public engine::service::Reachability {
  public:
    bool online() const override { return up; }
    bool up = true;
};

// The lobby on nodes of its own: the controller, the match panel and the no-network panel.
class BattleLobbyTest : public ProgressTest {
  protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // The world's services own the network; the fixture keeps a borrowed pointer, valid as
        // long as the world keeps that service.
        network = &world.services().provide<engine::service::Reachability>(
            std::make_unique<TestNetwork>());
        engine::SceneNode* root = world.create_node("Lobby");
        lobby = root->add_script<game::Battle_UI>();
        no_network = world.create_node("No network", root);
        no_network->set_active(false);
        engine::SceneNode* match = world.create_node("Match", root);
        panel = match->add_script<game::UI_Battle_MatchPlayerUI>();
        // The panel starts hidden, so the search test can tell that the lobby itself turned it on.
        match->set_active(false);
        lobby->disconnection_panel = no_network;
        lobby->battle_MatchUI_panel = panel;
        panel->avatar = {{"avatars/a"}, {"avatars/b"}};
        engine::SceneNode* form = world.create_node("Form", root);
        form->add_script<Getting_Input>();
        lobby->objs_to_disable = {form};
    }
    // The cast holds only because SetUp provides a TestNetwork; the interface has no switch of its
    // own.
    void set_online(bool up) { static_cast<TestNetwork*>(network)->up = up; }
    engine::service::Reachability* network = nullptr;
    game::Battle_UI* lobby = nullptr;
    game::UI_Battle_MatchPlayerUI* panel = nullptr;
    engine::SceneNode* no_network = nullptr;
};

TEST_F(BattleLobbyTest, WithoutNetworkTheNoNetworkPanelShowsAndNothingStarts) {
    set_online(false);
    lobby->battle_btn_presssed();
    // Several frames pass so that a search started late would show up too.
    frames(5);
    EXPECT_TRUE(no_network->active_self());
    EXPECT_EQ(lobby->status, BattleStatus::Wait);
    EXPECT_EQ(game::game_data::Instance()->gameMode, 1);
    // The message ends in the UTF-8 bytes of U+FF01, a fullwidth exclamation mark, so an ASCII one
    // would not match.
    EXPECT_EQ(engine::log_lines().back().text,
              "The network is not available,Please check your network settings\xEF\xBC\x81");
}

TEST_F(BattleLobbyTest, SearchLastsThreeToTenSecondsAndTheOpponentReachesTheGameData) {
    // The press takes effect over two frames: Connected after the first, MatchPlayer after the
    // second, and by then the random wait has been drawn.
    lobby->battle_btn_presssed();
    frames(1);
    EXPECT_EQ(lobby->status, BattleStatus::Connected);
    EXPECT_TRUE(panel->node().active_self());
    frames(1);
    ASSERT_EQ(lobby->status, BattleStatus::MatchPlayer);
    EXPECT_GE(lobby->waitMatchTime, 3.0f);
    EXPECT_LE(lobby->waitMatchTime, 10.0f);
    int searched = 0;
    // The cap is 11 s of frames, one second beyond the longest wait, so a search that never ends
    // fails the checks below and does not hang the test.
    while (lobby->status == BattleStatus::MatchPlayer && searched < 11 * 60) {
        frames(1);
        ++searched;
    }
    EXPECT_EQ(lobby->status, BattleStatus::Matched);
    EXPECT_NEAR(searched / 60.0, lobby->waitMatchTime, 2.0 / 60);
    const game::game_data* data = game::game_data::Instance();
    const auto& names = ShootingPlayer::names();
    EXPECT_NE(std::find(names.begin(), names.end(), data->oPlayer_name), names.end());
    EXPECT_TRUE(data->oplayer_image.name == "avatars/a" || data->oplayer_image.name == "avatars/b");
    EXPECT_EQ(panel->oPlayerIcon.get(), nullptr);  // no widgets: the data still arrives
    // The opponent shows for a second (sixty frames of 1/60 s can sum to just under it).
    frames(59);
    EXPECT_EQ(lobby->status, BattleStatus::Matched);
    frames(2);
    // The status is compared as a number, because by this frame it may already have moved on to a
    // stage after InitData.
    EXPECT_GE(static_cast<int>(lobby->status), static_cast<int>(BattleStatus::InitData));
}

TEST_F(BattleLobbyTest, LosingTheNetworkDuringTheSearchStopsItWithinAFrame) {
    lobby->battle_btn_presssed();
    // One second is well under the shortest wait of 3 s, so the search is certain to be still
    // running when the network drops.
    frames(60);
    ASSERT_EQ(lobby->status, BattleStatus::MatchPlayer);
    set_online(false);
    frames(1);
    EXPECT_EQ(lobby->status, BattleStatus::Disconnected);
    EXPECT_TRUE(no_network->active_self());
    set_online(true);
    // Retry hides the panel at once, without a frame, and then needs the same two frames as a
    // first press to reach the search.
    lobby->retry();
    EXPECT_FALSE(no_network->active_self());
    frames(2);
    EXPECT_EQ(lobby->status, BattleStatus::MatchPlayer);
}

TEST_F(BattleLobbyTest, NameAndContinentAreStoredWithTheirDefaults) {
    auto* form = world.find_script<Getting_Input>();
    form->flags = {{"flags/flag.Asia"}, {"flags/flag.South America"}};
    form->GetInput("   ");
    // The fallback "?" differs from the default name, so this passes only if "Player" was really
    // stored.
    EXPECT_EQ(engine::prefs().get_string("name", "?"), "Player");
    form->GetInput("Hawk\x01");
    EXPECT_EQ(engine::prefs().get_string("name", "?"), "Hawk");
    EXPECT_EQ(game::game_data::Instance()->mPlayer_name, "Hawk");
    form->Dropdown_indexChanged(1);
    EXPECT_EQ(engine::prefs().get_string("continent", ""), "South America");
    // Changing the continent also stores the rank, as a number in the preferences and as text in
    // the game data.
    EXPECT_EQ(engine::prefs().get_int("current_rank", 0), 1);
    EXPECT_EQ(game::game_data::Instance()->mplayer_rank, "1");
    form->Dropdown_indexChanged(7);  // no such flag: nothing changes
    EXPECT_EQ(game::game_data::Instance()->mplayer_continent, "South America");
}

// What the form shows is what the battle gets: the first entry before any change, then the
// chosen one, its flag also on the match panel.
TEST_F(BattleLobbyTest, TheShownContinentAndItsFlagReachTheBattle) {
    auto* form = world.find_script<Getting_Input>();
    form->flags = {{"flags/flag.Asia"}, {"flags/flag.South America"}};
    form->dropdown = form->node().add_script<engine::Dropdown>();
    form->match_flag = world.create_node("Flag")->add_script<engine::Image>();
    // The flags and both widgets must be set before this first frame, in which the form fills the
    // options from the flags and shows the first one.
    frames(1);
    const auto& options = form->dropdown->options;
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[1].text, "South America");
    EXPECT_EQ(form->match_flag->picture.name, "flags/flag.Asia");
    EXPECT_EQ(game::game_data::Instance()->mplayer_continent, "Asia");
    EXPECT_FALSE(engine::prefs().has_key("continent"));  // stored only on a change
    form->Dropdown_indexChanged(1);
    EXPECT_EQ(form->match_flag->picture.name, "flags/flag.South America");
    EXPECT_EQ(game::game_data::Instance()->mplayer_continent, "South America");
}

}  // namespace
}  // namespace test
