// The item store over the real level scene: it freezes the level while open, Back resumes
// it at the same moment, and Play after a lost level restarts it.
#include <gtest/gtest.h>

#include "engine/core/paths.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/level/game_starter.h"
#include "game/progress/store_selection.h"
#include "tests/game/progress/shop_fixture.h"

namespace test {

// Runs on the level scene and not on the menu from build(), so press_at() and live() take full
// paths that include "Canvas".
class StoreInLevelTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        world.scenes().load_build_list();
        // The level number and stored counts are set before the scene loads, so its scripts find
        // them from the start. Zero air strikes is what makes the HUD button open the store.
        game::GameManager::level_no = 1;
        store.set_int("tutorial", 1);
        store.set_int("air_strike_count", 0);
        store.set_int("medic_pack_count", 0);
        ASSERT_TRUE(world.scenes().load_now("1"));
        frames(1);
        world.find_script<game::game_starter>()->start_the_game();
        frames(2);
    }
    void press_at(const std::string& path) {
        auto* n = world.find_path(path);
        ASSERT_TRUE(n && n->active_in_hierarchy()) << path;
        n->get_script<engine::Button>()->press();
        frames(1);
    }
    bool live(const std::string& path) const {
        auto* n = world.find_path(path);
        return n && n->active_in_hierarchy();
    }
    double game_time() const { return world.time().time(); }
};

TEST_F(StoreInLevelTest, OpensOverThePausedLevelAndBackResumesIt) {
    ASSERT_EQ(world.time().time_scale(), 1);
    press_at("Canvas/HUD/Air strike");  // none left: the store opens
    ASSERT_TRUE(live("Canvas/Item store"));
    EXPECT_FALSE(live("Canvas/HUD"));
    auto* item_store = world.find_script<game::store_selection>();
    EXPECT_TRUE(item_store->is_game_play);
    // One more frame runs before the clock is read, so the 30 frames that follow are measured from
    // a settled value.
    frames(1);
    const double frozen = game_time();
    frames(30);
    EXPECT_EQ(world.time().time_scale(), 0);
    EXPECT_DOUBLE_EQ(game_time(), frozen);

    // The purchase is made while the time scale is 0, so it also shows that buying works on a
    // frozen clock.
    store.set_int("total_coins", 150);
    press_at("Canvas/Item store/Panel/Air Strikes");
    press_at("Canvas/Item store/Panel/Offers air strikes/1 air strike/Buy");
    EXPECT_EQ(store.get_int("air_strike_count"), 1);

    press_at("Canvas/Item store/Panel/Back");
    EXPECT_FALSE(live("Canvas/Item store"));
    EXPECT_TRUE(live("Canvas/HUD"));
    EXPECT_EQ(world.time().time_scale(), 1);
    // The restored time scale shows in the game time only after another frame has run.
    frames(1);
    EXPECT_GT(game_time(), frozen);
}

TEST_F(StoreInLevelTest, PlayAfterALostLevelRestartsIt) {
    auto* gui = world.find_script<game::InGameGUI>();
    // The scene is called "1" before and after a restart, so its name cannot prove a reload. A
    // different serial shows that a new InGameGUI has replaced the old one.
    const uint64_t old_gui = gui->serial();
    // Setting the flag by hand puts the level in its ended state without playing it to a loss.
    world.find_script<game::GameManager>()->game_end_called = true;
    gui->buy_button_pressed();
    frames(1);
    ASSERT_TRUE(live("Canvas/Item store"));
    press_at("Canvas/Item store/Panel/Play");
    EXPECT_FALSE(live("Canvas/Item store"));
    EXPECT_TRUE(live("Canvas/Loading"));
    // The script is looked up again on each pass because the old pointer is no use once its scene
    // is gone. The limit of 200 frames keeps a restart that never comes from hanging the test.
    for (int i = 0; i < 200 && world.find_script<game::InGameGUI>()->serial() == old_gui; ++i)
        frames(1);
    EXPECT_NE(world.find_script<game::InGameGUI>()->serial(), old_gui);
    EXPECT_EQ(world.scenes().active_scene(), "1");
}

TEST_F(StoreInLevelTest, PlayDuringTheLevelResumesIt) {
    // Here game_end_called is left alone, and that is the difference from the lost level: the same
    // Play button resumes and shows no loading panel.
    press_at("Canvas/HUD/Air strike");
    ASSERT_EQ(world.time().time_scale(), 0);
    press_at("Canvas/Item store/Panel/Play");
    EXPECT_TRUE(live("Canvas/HUD"));
    EXPECT_FALSE(live("Canvas/Loading"));
    EXPECT_EQ(world.time().time_scale(), 1);
}

}  // namespace test
