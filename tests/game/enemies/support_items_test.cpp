// Support items: counts, the air strike's golden shot and jet run, the medic kit.
#include <gmock/gmock.h>

#include "engine/core/scene_file.h"
#include "game/core/names.h"
#include "game/enemies/air_strike_movement.h"
#include "game/enemies/player_damage_controller.h"
#include "game/enemies/store_item_controller.h"
#include "game/golden/guided_golden_shot.h"
#include "game/level/InGameGUI.h"
#include "game/rifle/MouseLook.h"
#include "tests/game/enemies/combat_fixture.h"

namespace test {
namespace {

using game::store_item_controller;
using ::testing::ElementsAre;

class SupportItemsTest : public CombatTest {
  protected:
    store_item_controller* items() {
        auto* n = world.create_node("Items");
        n->set_tag(game::tags::store_item_controller);
        return n->add_script<store_item_controller>();
    }
    // Set by the tests that call level_controller(); the two jet tests leave it null.
    game::InGameGUI* gui = nullptr;
};

TEST_F(SupportItemsTest, FreshInstallHasOneAirStrikeOneKitNoShield) {
    gui = level_controller();
    store.set_int("medic_pack_count", 4);  // a value seeded before wins
    items();
    steps(1);
    // Reading with a default of -1 makes a count that was never written fail here, which matters
    // most for the shield, whose expected value is 0.
    EXPECT_EQ(store.get_int("air_strike_count", -1), 1);
    EXPECT_EQ(store.get_int("medic_pack_count", -1), 4);
    EXPECT_EQ(store.get_int("shield_count", -1), 0);
    EXPECT_EQ(gui->total_air_strikes, 1);
    EXPECT_EQ(gui->total_medic_packs, 4);
}

TEST_F(SupportItemsTest, AirStrikeIsSpentAtOnceAndStartsTheAutomaticShot) {
    gui = level_controller();
    store.set_int("air_strike_count", 2);
    recording_player({0, 0, 0}, false);
    auto* head = world.create_node("Board centre");
    head->set_tag(game::tags::head);
    head->transform().set_position({0, 1.6f, 30});
    world.create_node("Guided shot")->add_script<game::guided_golden_shot>();
    auto* it = items();
    steps(1);
    // No step runs between this call and the checks, so the field, the stored count and the GUI
    // total must all go from 2 to 1 inside the call, and the automatic shot must be flagged there
    // too.
    it->bombard_enemies();
    EXPECT_EQ(it->air_strike_count, 1);
    EXPECT_EQ(store.get_int("air_strike_count"), 1);
    EXPECT_EQ(gui->total_air_strikes, 1);
    EXPECT_TRUE(game::guided_golden_shot::is_auto_shot);
}

TEST_F(SupportItemsTest, NothingIsSpentWithoutItemsOrPlayer) {
    gui = level_controller();
    store.set_int("air_strike_count", 0);
    store.set_int("medic_pack_count", 1);
    auto* it = items();
    steps(1);
    it->bombard_enemies();
    // One kit is in stock, so it is the missing player that keeps it from being spent. The air
    // strike above is refused with a count of 0.
    it->use_medic_kit();  // no player node
    EXPECT_EQ(store.get_int("air_strike_count"), 0);
    EXPECT_EQ(store.get_int("medic_pack_count"), 1);
    EXPECT_FALSE(game::guided_golden_shot::is_auto_shot);
}

TEST_F(SupportItemsTest, MedicKitIsSentToThePlayerAndSpent) {
    gui = level_controller();
    store.set_int("medic_pack_count", 2);
    auto* player = world.create_node("Player");
    player->set_tag(game::tags::Player);
    auto* look = player->add_script<game::MouseLook>();
    player->add_script<game::player_damage_controller>();
    auto* it = items();
    steps(1);
    // As with the air strike, the stored count and the GUI total go from 2 to 1 before the call
    // returns, with no step in between.
    it->use_medic_kit();
    EXPECT_EQ(look->noiseX, 0);
    EXPECT_EQ(store.get_int("medic_pack_count"), 1);
    EXPECT_EQ(gui->total_medic_packs, 1);
}

TEST_F(SupportItemsTest, JetKillsSoldiersATenthOfASecondApartThenEveryEnemyVolume) {
    recording_player({0, 0, 0}, false);
    tagged_recorder("Voice", game::tags::interactive_sound);
    for (int i = 1; i <= 5; ++i)
        tagged_recorder("Soldier " + std::to_string(i), game::tags::enemy_soldier);
    tagged_recorder("Hit volume", game::tags::Enemy);
    engine::SceneNode* jet = engine::instantiate(engine::TemplateRef{"test_jet"});
    // The reference reads as empty once the node is destroyed, while the raw pointer would dangle
    // by the time of the last check.
    const engine::NodeRef jet_ref = jet->ref();
    steps(1);
    EXPECT_THAT(said(), ElementsAre("play_request_air_support"));
    // The player stands at the origin, so the jet starts 50 units behind it on the z axis.
    EXPECT_EQ(jet->transform().position(), glm::vec3(0, 0, -50));
    play(1.5);
    EXPECT_THAT(said(), ElementsAre());  // waiting behind the player
    play(1.0);
    std::vector<double> kills;
    std::vector<std::string> order;
    // The voice request read earlier is no longer in the log at this point, so the entries are
    // just the five kills and the final damage.
    for (const auto& h : CombatRecorder::log()) {
        order.push_back(h.what);
        // Searching backwards from position 0 is a starts-with test. It keeps the damage entry for
        // the hit volume out of the kill times.
        if (h.what.rfind("die_with_air_strike", 0) == 0) kills.push_back(h.time);
    }
    EXPECT_THAT(order, ElementsAre("die_with_air_strike Soldier 1", "die_with_air_strike Soldier 2",
                                   "die_with_air_strike Soldier 3", "die_with_air_strike Soldier 4",
                                   "die_with_air_strike Soldier 5", "damage 1000 Hit volume"));
    ASSERT_EQ(kills.size(), 5u);
    // Five kills have four gaps of 0.1 s between them, so the first and the last lie 0.4 s apart.
    // The margin leaves room for times that fall on whole steps.
    EXPECT_NEAR(kills[4] - kills[0], 0.4, 0.021);
    // Together with the 1.5 s and 1.0 s already played this makes 8.5 s, just past the jet's 8 s.
    play(6);
    EXPECT_FALSE(jet_ref.get());  // gone 8 s after it started
}

// A jet that finds no player logs it and still has to remove itself, or it would stay in the level
// for good.
TEST_F(SupportItemsTest, JetWithoutPlayerOnlyWaitsForItsEnd) {
    engine::SceneNode* jet = engine::instantiate(engine::TemplateRef{"test_jet"});
    const engine::NodeRef ref = jet->ref();
    steps(1);
    bool logged = false;
    for (const auto& l : engine::log_lines()) logged |= l.text == "Player not found";
    EXPECT_TRUE(logged);
    play(8.1);
    EXPECT_FALSE(ref.get());
}

}  // namespace
}  // namespace test
