// The rating state machine in the main menu and at a level's end, the share reward, the
// store-link table and the analytics events with their counters.
#include <gmock/gmock.h>

#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/promo/Ads_Count_Analytics.h"
#include "game/promo/Level_Fail_Analytics.h"
#include "game/promo/Share.h"
#include "game/promo/Top_new_games.h"
#include "game/promo/level_Start_analytics.h"
#include "game/promo/level_complete_analytics.h"
#include "game/promo/level_rate_share.h"
#include "game/promo/links.h"
#include "game/promo/menu_rate_share.h"
#include "game/promo/rate_us_check.h"
#include "game/promo/rate_us_panel.h"
#include "tests/game/promo/promo_fixture.h"

namespace test {

// Tests call the game scripts directly and then read three kinds of result: values in the
// preference store, links and events recorded in the journal, and whether panel nodes are active.
// The fixture adds the links script to a "Services" node because its static link table supplies
// the URLs. Tests that expect analytics events add Get_Data_From_Server to that same node
// themselves.
class RatingTest : public PromoTest {
  protected:
    // The base set-up runs first, before the world is used. level_no is static, so a level chosen
    // by an earlier test in the same process would otherwise carry over.
    void SetUp() override {
        PromoTest::SetUp();
        game::GameManager::level_no = 0;
        services = world.create_node("Services");
        services->add_script<game::links>();
    }
    // Returned inactive, so a panel found active later was opened by the script under test or by
    // an explicit call in the test.
    engine::SceneNode* panel(const char* name, engine::SceneNode* parent) {
        engine::SceneNode* n = world.create_node(name, parent);
        n->set_active(false);
        return n;
    }
    engine::SceneNode* services = nullptr;
};

TEST_F(RatingTest, MainMenuExitAsksOnceThenQuitsOrOffersTheRatingPanel) {
    // state is the value of "yes_no_rate_us" before the first press: -1 not answered yet, 1 wants
    // to rate, 0 declined.
    struct Case {
        const char* name;
        int state;
        int exits;      // presses of Exit
        int answer;     // -1: none
        bool question;  // shown at the end
        bool rating;    // rating panel shown at the end
        bool quits;
        int stored;  // "yes_no_rate_us" at the end
    };
    // From -1 the first Exit shows the question and a second Exit quits with the question still up
    // and -1 still stored. Answering 1 stores 1 and opens the rating panel instead of quitting,
    // while answering 0 stores 0 and quits. A stored 1 or 0 gives the same outcome on the first
    // Exit, without the question.
    for (const Case& c : {Case{"fresh, once", -1, 1, -1, true, false, false, -1},
                          Case{"fresh, twice", -1, 2, -1, true, false, true, -1},
                          Case{"fresh, answers yes", -1, 1, 1, false, true, false, 1},
                          Case{"fresh, answers no", -1, 1, 0, false, false, true, 0},
                          Case{"wants to rate", 1, 1, -1, false, true, false, 1},
                          Case{"declined", 0, 1, -1, false, false, true, 0}}) {
        SCOPED_TRACE(c.name);
        store.set_int("yes_no_rate_us", c.state);
        // The flag belongs to the device, not to the scene, so the quit of "fresh, twice" would
        // still be set when "fresh, answers yes" expects none.
        engine::device().quit_requested = false;
        engine::SceneNode* root = world.create_node("Rating");
        auto* menu = root->add_script<game::menu_rate_share>();
        menu->want_to_rate = panel("Question", root);
        menu->rate_us_panel_ = panel("Rating panel", root);
        for (int i = 0; i < c.exits; ++i) menu->exit_rate();
        if (c.answer >= 0) menu->yes_or_no(c.answer);
        EXPECT_EQ(menu->want_to_rate.get()->active_self(), c.question);
        EXPECT_EQ(menu->rate_us_panel_.get()->active_self(), c.rating);
        EXPECT_EQ(engine::device().quit_requested, c.quits);
        EXPECT_EQ(store.get_int("yes_no_rate_us"), c.stored);
        world.destroy(root);
        frames(1);
    }
}

TEST_F(RatingTest, DecliningTurnsTheRateButtonIntoMoreGames) {
    // Seeded before the button's scripts exist, so the label starts from the unanswered state.
    store.set_int("yes_no_rate_us", -1);
    engine::SceneNode* button = world.create_node("Rate");
    button->add_script<engine::Button>();
    engine::SceneNode* label = world.create_node("Label", button);
    auto* text = label->add_script<engine::Text>();
    button->add_script<game::rate_us_check>();
    frames(1);
    EXPECT_EQ(text->text, "RATE US");
    // Pressed before the answer is given, so the first recorded link is the rating one and the
    // second shows what the same button does after declining.
    button->get_script<engine::Button>()->press();

    engine::SceneNode* root = world.create_node("Level rating");
    auto* level = root->add_script<game::level_rate_share>();
    level->rate_us_check_panel = panel("Question", root);
    // Opened by hand because the answer is given here without oprn_rate_check, and the test must
    // see yes_or_no close the question.
    level->rate_us_check_panel.get()->set_active(true);
    level->yes_or_no(0);
    EXPECT_FALSE(level->rate_us_check_panel.get()->active_self());
    // No frame runs between the answer and this check, so the label on a separate node has to
    // change within yes_or_no itself.
    EXPECT_EQ(text->text, "MORE GAMES");
    button->get_script<engine::Button>()->press();
    ASSERT_EQ(links().size(), 2u);
    EXPECT_EQ(links()[0]["url"], game::links::rate_us_link);
    EXPECT_EQ(links()[1]["url"], game::links::more_games_link);
}

TEST_F(RatingTest, AWonLevelOffersTheRatingPanelOnEvenLevelsOnly) {
    engine::SceneNode* root = world.create_node("Level rating");
    auto* level = root->add_script<game::level_rate_share>();
    level->rate_us_check_panel = panel("Question", root);
    level->rate_us_panel_ = panel("Rating panel", root);
    level->share_us_panel = panel("Share offer", root);
    struct Case {
        int state, level, pressed;
        bool question, rating;
    };
    // Unanswered at level 3 asks the question, so that step does not wait for an even level. With
    // state 1, level 3 is odd and opens nothing, and level 4 opens the rating panel unless
    // "rate_us_pressed" is already 1. A declined player gets neither panel at level 4.
    for (const Case& c :
         {Case{-1, 3, 0, true, false}, Case{1, 3, 0, false, false}, Case{1, 4, 0, false, true},
          Case{1, 4, 1, false, false}, Case{0, 4, 0, false, false}}) {
        SCOPED_TRACE("state " + std::to_string(c.state) + ", level " + std::to_string(c.level));
        store.set_int("yes_no_rate_us", c.state);
        store.set_int("rate_us_pressed", c.pressed);
        game::GameManager::level_no = c.level;
        // The cases share one set of panels, so what the previous case opened has to be closed
        // again.
        for (const auto& p : {level->rate_us_check_panel, level->rate_us_panel_})
            p.get()->set_active(false);
        // Starts shown so that the check below can tell a closed share offer from one that was not
        // open at all.
        level->share_us_panel.get()->set_active(true);
        level->oprn_rate_check();
        EXPECT_EQ(level->rate_us_check_panel.get()->active_self(), c.question);
        EXPECT_EQ(level->rate_us_panel_.get()->active_self(), c.rating);
        if (c.state == 1 && !c.rating) {
            EXPECT_FALSE(level->share_us_panel.get()->active_self());
        }
    }
}

TEST_F(RatingTest, TheInLevelSharePaysAHundredCoinsPerPress) {
    engine::device().platform = engine::Platform::Android;
    engine::SceneNode* gui_node = world.create_node("Level controller");
    gui_node->set_tag("ingamegui");
    // Kept inactive until the coin text and the level's total are in place, so the script is
    // enabled with its fields filled.
    gui_node->set_active(false);
    auto* gui = gui_node->add_script<game::InGameGUI>();
    engine::SceneNode* coins = world.create_node("Coins");
    gui->game_end_total_coins = coins->add_script<engine::Text>();
    // Two separate balances: 40 coins in the level's display and 1000 in the store. Both grow by
    // 100 a press, so two presses give 40 + 200 = 240 and 1000 + 200 = 1200.
    gui->total_coins = 40;
    store.set_int("total_coins", 1000);
    gui_node->set_active(true);
    engine::SceneNode* root = world.create_node("Level rating");
    root->add_script<game::Share>();
    auto* level = root->add_script<game::level_rate_share>();
    level->share_us_panel = panel("Share offer", root);
    level->share_added_coins = panel("Coins added", root);
    level->share_game();
    level->share_game();
    EXPECT_EQ(store.get_int("total_coins"), 1200);
    EXPECT_EQ(gui->total_coins, 240);
    EXPECT_EQ(coins->get_script<engine::Text>()->text, "240");
    EXPECT_EQ(store.get_int("share_us_propmt"), 1);
    EXPECT_TRUE(level->share_added_coins.get()->active_self());
    ASSERT_EQ(links().size(), 2u);
    // Shares land in the same recorded list as opened links, but with a "text" entry that ends in
    // the rating link.
    EXPECT_EQ(links()[0]["text"], "Try this game as a challenge " + game::links::rate_us_link);
}

TEST_F(RatingTest, AnAmazonBuildHasNoSecondMoreGamesLinkOutsideIos) {
    engine::SceneNode* n = world.create_node("Amazon links");
    n->set_active(false);
    auto* table = n->add_script<game::links>();
    // Set while the node is inactive, so the script is enabled with the Amazon choice already
    // made.
    table->plate_form = game::links::game_for::amazon;
    // The link fields are static and shared with the links script that SetUp adds, so this one is
    // reset before the Amazon table runs.
    game::links::more_games_link1 = "";
    n->set_active(true);
    frames(1);
    EXPECT_EQ(game::links::rate_us_link, "amzn://apps/android?p=com.quelmoria.sniper");
    EXPECT_EQ(game::links::more_games_link, "amzn://apps/android?p=com.quelmoria.sniper&showAll=1");
    EXPECT_EQ(game::links::more_games_link1, "");
    // The top-new-games button then has nothing to open.
    n->add_script<game::Top_new_games>()->open_top_new_game();
    EXPECT_TRUE(links().empty());
}

TEST_F(RatingTest, LevelEventsReportFirstStartsCompletionsAndEarlyFailures) {
    services->add_script<game::Get_Data_From_Server>();
    // The counter holds the next level to report. Starting level 1 matches it and moves it to 2,
    // so level 1 again and level 3 both miss and leave it at 2.
    store.set_int("level_start_count", 1);
    // Failure counters also start at 1. Two failures at level 3 bring its counter to 3, while a
    // failure at level 6 is outside the reported levels and leaves its counter at 1.
    for (int n = 1; n <= 6; ++n) store.set_int("level_no_" + std::to_string(n) + "_fail_count", 1);
    // The tag argument is used only for its type, which selects the script to add. level_no is set
    // before the node exists because the script reads it as it starts, and the node is destroyed
    // afterwards so a replay begins with a new script.
    const auto run = [&](auto tag, int level) {
        using Script = decltype(tag);
        game::GameManager::level_no = level;
        engine::SceneNode* n = world.create_node("Panel");
        n->add_script<Script>();
        frames(1);
        world.destroy(n);
        frames(1);
    };
    run(game::level_Start_analytics{}, 0);  // a fresh player's first start reads as level 1
    run(game::level_Start_analytics{}, 1);  // replayed: nothing more
    run(game::level_Start_analytics{}, 3);  // out of order: nothing
    run(game::Level_Fail_Analytics{}, 3);
    run(game::Level_Fail_Analytics{}, 3);
    run(game::Level_Fail_Analytics{}, 6);
    world.create_node("Won")
        ->add_script<game::level_complete_analytics>()
        ->push_level_complete_data(1);
    std::vector<std::string> got;
    // Name and parameters are joined into one string, so the comparison below covers the order of
    // events and their exact parameters.
    for (const engine::json& e : events())
        got.push_back(e["event"].get<std::string>() + " " + e["params"].dump());
    EXPECT_THAT(got, ::testing::ElementsAre("product0_Level_Start {\"level_number\":1}",
                                            "product0_Level_no_3 {\"_Fail_count_is\":3}",
                                            "product0_Level_no_3 {\"_Fail_count_is\":3}",
                                            "product0_Level_Complete {\"level_number\":1}"));
    EXPECT_EQ(store.get_int("level_start_count"), 2);
    EXPECT_EQ(store.get_int("level_no_3_fail_count"), 3);
    EXPECT_EQ(store.get_int("level_no_6_fail_count"), 1);
}

TEST_F(RatingTest, AdImpressionsCountPerKindAndOtherKindsDoNothing) {
    services->add_script<game::Get_Data_From_Server>();
    auto* counter = services->add_script<game::Ads_Count_Analytics>();
    // The stored value is the number the next impression is reported with: unity reports 1, then
    // 2, and leaves 3. The "banner" kind sends no event and creates no key.
    for (const char* key : {"Unity_ad_count", "Reward_ad_count"}) store.set_int(key, 1);
    for (const char* kind : {"unity", "reward", "unity", "banner"}) counter->Push_Ad_Data(kind);
    std::vector<std::string> got;
    for (const engine::json& e : events())
        got.push_back(e["event"].get<std::string>() + " " + e["params"].dump());
    EXPECT_THAT(got, ::testing::ElementsAre("product0_For_Unity {\"_Ad_count\":1}",
                                            "product0_For_Reward {\"_Ad_count\":1}",
                                            "product0_For_Unity {\"_Ad_count\":2}"));
    EXPECT_EQ(store.get_int("Unity_ad_count"), 3);
    EXPECT_FALSE(store.has_key("Banner_ad_count"));
}

TEST_F(RatingTest, WithoutTheServicesNodeNoEventIsSent) {
    world.destroy(services);
    frames(1);
    // Counter and level both stand at 1, which sends an event when the services are present, so
    // the silence here comes from their absence. The counter stays at 1, leaving that first start
    // still to be reported.
    store.set_int("level_start_count", 1);
    game::GameManager::level_no = 1;
    world.create_node("Level")->add_script<game::level_Start_analytics>();
    frames(1);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(store.get_int("level_start_count"), 1);
}

}  // namespace test
