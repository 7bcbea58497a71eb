// The weapon shop on its real template: ownership, paging, buying and upgrading with exact
// coin sums, and what Play hands to the level through game_data.
#include <gtest/gtest.h>

#include "engine/ui/graphics.h"
#include "game/progress/clip_size_controller.h"
#include "game/progress/game_data.h"
#include "game/progress/inventory.h"
#include "game/progress/weapon_selection.h"
#include "tests/game/progress/shop_fixture.h"

namespace test {

namespace {
const std::string kShop = "Weapon_Selection/";
}

class WeaponShopTest : public ShopTest {
  protected:
    game::weapon_selection* shop() const {
        return node("Weapon_Selection")->get_script<game::weapon_selection>();
    }
    // Pages count from 1, and the empty first name only fills index 0. `n` must be 1 to 3.
    std::string page(int n) const {
        static const char* const names[] = {"", "Hunter Rifle", "Ranger Rifle", "Marksman Rifle"};
        return kShop + names[n];
    }
    // Maps the stat part of a preference key to the name of its row, which can differ: "damage" is
    // the row "Stability". Any stat other than "clipsize" and "damage" gives "Zoom".
    game::inventory* widget(int n, const std::string& stat) const {
        const std::string name = stat == "clipsize" ? "Clip Size"
                                 : stat == "damage" ? "Stability"
                                                    : "Zoom";
        return node(page(n) + "/Upgrades/" + name)->get_script<game::inventory>();
    }
};

TEST_F(WeaponShopTest, NewPlayerOwnsRifleOneAndPlayCopiesItsLevels) {
    build();
    open("Weapon_Selection");
    // The test stored nothing itself, so the 1s were written while the scene was built and the
    // shop opened.
    EXPECT_EQ(store.get_int("weapon_sel_1"), 1);
    EXPECT_EQ(store.get_int("weapons_unlocked_1"), 1);
    EXPECT_EQ(store.get_int("weapons_unlocked_2"), 0);
    EXPECT_EQ(store.get_int("weapons_unlocked_3"), 0);
    EXPECT_TRUE(shown(page(1) + "/Owned"));
    EXPECT_FALSE(shown(page(1) + "/Locked"));
    EXPECT_FALSE(shown(page(2)));
    press(kShop + "Next");
    EXPECT_TRUE(shown(page(2) + "/Locked"));
    EXPECT_FALSE(shown(page(2) + "/Owned"));
    EXPECT_EQ(store.get_int("weapon_sel_1"), 1) << "paging does not change the selection";

    auto* data = game::game_data::Instance();
    // The 9s are markers that Play has to overwrite. Zoom then becomes the stored 3, and the two
    // stats without a stored upgrade become 1.
    data->ist_clip_size = data->ist_damage = data->zoom = 9;
    store.set_int("weapon_1_zoom", 3);
    press(kShop + "Previous");
    press(kShop + "Play");
    EXPECT_EQ(data->ist_clip_size, 1);
    EXPECT_EQ(data->ist_damage, 1);
    EXPECT_EQ(data->zoom, 3);
    EXPECT_FALSE(shown("Weapon_Selection"));
    EXPECT_TRUE(shown("Loading"));
    EXPECT_EQ(loads(), std::vector<std::string>{"1"});
    // One click for each press: Next, Previous and Play.
    EXPECT_EQ(clicks(), 3);
}

TEST_F(WeaponShopTest, PlayOnAPageOfARifleNotBoughtPlaysTheLastOwnedOne) {
    // `pages` is how often Next is pressed after opening, and `played` is the rifle expected in
    // the level. In the first case the shop opens on rifle 2 and one Next shows rifle 3, which is
    // not owned, so Play falls back to 2.
    const struct {
        const char* what;
        int owned_2, stored, pages, played;
    } cases[] = {
        {"rifle 3 shown, rifle 2 owned and selected", 1, 2, 1, 2},
        {"rifle 2 shown, rifle 1 selected", 0, 1, 1, 1},
        {"an old save that stored rifle 3 unbought", 0, 3, 0, 1},
        {"rifle 2 shown and owned", 1, 1, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // build() adds a whole new Canvas, so the previous one has to go first or the paths would
        // be ambiguous. The preferences outlive the scene, which is why each case writes its own.
        for (auto* root : world.roots()) world.destroy(root);
        frames(1);
        store.set_int("weapons_unlocked_2", c.owned_2);
        store.set_int("weapon_sel_1", c.stored);
        // Only rifle 2 has damage level 3, so the damage copied by Play also tells which rifle was
        // used.
        store.set_int("weapon_2_damage", 3);
        build();
        open("Weapon_Selection");
        for (int i = 0; i < c.pages; ++i) press(kShop + "Next");
        press(kShop + "Play");
        auto* data = game::game_data::Instance();
        EXPECT_EQ(data->get_ist_weapon_no(), c.played);
        EXPECT_EQ(store.get_int("weapon_sel_1"), c.played) << "the stored selection";
        EXPECT_EQ(data->ist_damage, c.played == 2 ? 3 : 1);
        EXPECT_EQ(loads(), std::vector<std::string>{"1"});
    }
}

TEST_F(WeaponShopTest, PagingWrapsBothWays) {
    build();
    open("Weapon_Selection");
    // The cases form a chain, 1 to 3 to 1 to 2 to 1, in which each starts where the one before
    // ended. Reordering them breaks the check of `from`.
    const struct {
        const char* button;
        int from, to;
    } cases[] = {{"Previous", 1, 3}, {"Next", 3, 1}, {"Next", 1, 2}, {"Previous", 2, 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(shop()->current_weapon, c.from);
        press(kShop + c.button);
        EXPECT_EQ(shop()->current_weapon, c.to) << c.button << " from " << c.from;
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(shown(page(n)), n == c.to) << c.button << " " << n;
    }
}

TEST_F(WeaponShopTest, BuyingARifleTakesExactlyItsPriceOrOpensTheCoinPacks) {
    build();
    // One coin short must change nothing, and the exact price below must leave 0, so both sides of
    // the limit are covered.
    store.set_int("total_coins", 2499);  // rifle 2 costs 2500
    open("Weapon_Selection");
    press(kShop + "Next");
    press(page(2) + "/Locked/Buy");
    EXPECT_EQ(store.get_int("total_coins"), 2499);
    EXPECT_EQ(store.get_int("weapons_unlocked_2"), 0);
    // This is the panel inside the shop's own template, not the one that build() places directly
    // under Canvas.
    EXPECT_TRUE(shown(kShop + "Coin packs"));
    press(kShop + "Coin packs/Panel/OK");
    EXPECT_FALSE(shown(kShop + "Coin packs"));

    store.set_int("total_coins", 2500);
    press(page(2) + "/Locked/Buy");
    EXPECT_EQ(store.get_int("total_coins"), 0);
    EXPECT_EQ(store.get_int("weapons_unlocked_2"), 1);
    // Buying also selects the rifle, with no separate step.
    EXPECT_EQ(store.get_int("weapon_sel_1"), 2);
    EXPECT_TRUE(shown(page(2) + "/Owned"));
    EXPECT_FALSE(shown(page(2) + "/Locked"));
    EXPECT_FALSE(shown(page(1)));
}

TEST_F(WeaponShopTest, AStoredSelectionOutOfRangeShowsRifleOne) {
    // Valid selections are 1 to 3, so these lie just below, just above and under zero.
    for (const int stored : {0, 4, -3}) {
        // Without this, the message logged for an earlier value would satisfy the check for a
        // later one.
        engine::clear_log();
        store.set_int("weapon_sel_1", stored);
        build();
        open("Weapon_Selection");
        EXPECT_EQ(shop()->current_weapon, 1) << stored;
        EXPECT_TRUE(shown(page(1))) << stored;
        EXPECT_TRUE(logged("guns number is wrongly selected")) << stored;
        EXPECT_EQ(store.get_int("weapon_sel_1"), 1) << stored;
        for (auto* root : world.roots()) world.destroy(root);
        frames(1);
    }
}

TEST_F(WeaponShopTest, UpgradesChargeTheNextLevelsPriceUntilDone) {
    store.set_int("weapon_2_damage", 3);  // of 5
    store.set_int("weapons_unlocked_2", 1);
    build();
    // The shop is still inactive after build(), so a selection stored now is in time for its
    // opening on page 2.
    store.set_int("weapon_sel_1", 2);
    open("Weapon_Selection");
    auto* damage = widget(2, "damage");
    const std::string row = page(2) + "/Upgrades/Stability";
    ASSERT_EQ(damage->upgrade_prices.size(), 6u);
    // Prices are indexed by the level being bought, so at level 3 the row shows entry 4. Entry 5
    // is the last, as the top level is 5.
    const int level4 = damage->upgrade_prices[4], level5 = damage->upgrade_prices[5];
    EXPECT_EQ(text(row + "/Price"), std::to_string(level4));
    // Level 3 of 5 fills 3 / 5 = 0.6 of the bar.
    EXPECT_FLOAT_EQ(node(row + "/Bar/Fill")->get_script<engine::Image>()->fillAmount, 0.6f);

    store.set_int("total_coins", level4 - 1);
    press(row + "/Upgrade");
    EXPECT_EQ(store.get_int("weapon_2_damage"), 3);
    EXPECT_TRUE(shown(kShop + "Coin packs"));
    press(kShop + "Coin packs/Panel/OK");

    // Exactly enough for both upgrades: the first leaves level5 coins and the second leaves 0.
    store.set_int("total_coins", level4 + level5);
    press(row + "/Upgrade");
    EXPECT_EQ(store.get_int("weapon_2_damage"), 4);
    EXPECT_EQ(store.get_int("total_coins"), level5);
    EXPECT_EQ(text(row + "/Price"), std::to_string(level5));
    press(row + "/Upgrade");
    EXPECT_EQ(store.get_int("weapon_2_damage"), 5);
    EXPECT_EQ(store.get_int("total_coins"), 0);
    EXPECT_EQ(text(row + "/Price"), "DONE");
    EXPECT_FALSE(shown(row + "/Upgrade"));
    EXPECT_FLOAT_EQ(node(row + "/Bar/Fill")->get_script<engine::Image>()->fillAmount, 0.8f)
        << "the bar keeps the last level it drew";
    EXPECT_EQ(damage->next_invent_no, 5);

    press(kShop + "Play");
    EXPECT_EQ(game::game_data::Instance()->ist_damage, 5);
    EXPECT_EQ(game::game_data::Instance()->ist_clip_size, 1);
}

TEST_F(WeaponShopTest, BackLeadsToTheMenuOfTheMode) {
    // Mode 0 leads back to the level panel and mode 1 to the main menu.
    for (const int mode : {0, 1}) {
        build();
        game::game_data::Instance()->gameMode = mode;
        // The main menu starts active in the scene, so it is hidden first. Otherwise it would
        // count as shown whether or not Back had opened it.
        node("Main menu")->set_active(false);
        open("Weapon_Selection");
        press(kShop + "Back");
        EXPECT_FALSE(shown("Weapon_Selection"));
        EXPECT_EQ(shown("Main menu"), mode == 1) << mode;
        EXPECT_EQ(shown("Levels"), mode == 0) << mode;
        for (auto* root : world.roots()) world.destroy(root);
        frames(1);
    }
}

TEST_F(WeaponShopTest, PipWidgetShowsTheClipLevel) {
    // Both lists are indexed by level, with index 0 unused by the pips. At level 1 the next price
    // is entry 2, 400; at level 2 it is entry 3, 900; level 3 equals final_value, so the price is
    // blank and the button hidden.
    const std::string pips = R"(
      {"id": "pips", "parent": "canvas", "name": "Pips", "active": false, "components": [{"type": "clip_size_controller",
       "fields": {"weapon_number": 3, "final_value": 3, "upgrade_price_text": "pip_price", "upgrade_btn": "pip_btn",
                  "blips": [null, "pip1", "pip2", "pip3"], "upgrade_prices": [0, 0, 400, 900]}}]},
      {"id": "pip1", "parent": "pips", "name": "1"}, {"id": "pip2", "parent": "pips", "name": "2"},
      {"id": "pip3", "parent": "pips", "name": "3"}, {"id": "pip_btn", "parent": "pips", "name": "Button"},
      {"id": "pip_price", "parent": "pips", "name": "Price", "components": [{"type": "Text", "fields": {"text": "?"}}]})";
    const struct {
        int level;
        const char* price;
        bool button;
    } cases[] = {{1, "400", true}, {2, "900", true}, {3, "", false}};
    build(pips);
    // Pips has not been opened yet, so the level is seeded while the panel is still inactive.
    EXPECT_EQ(store.get_int("weapon_3_clipsize"), 1) << "seeded with the initial level";
    EXPECT_EQ(node("Pips")->get_script<game::clip_size_controller>()->weapon_name, "3");
    for (const auto& c : cases) {
        store.set_int("weapon_3_clipsize", c.level);
        open("Pips");
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(shown("Pips/" + std::to_string(k)), k <= c.level) << c.level;
        EXPECT_EQ(text("Pips/Price"), c.price) << c.level;
        EXPECT_EQ(shown("Pips/Button"), c.button) << c.level;
        // Hiding the panel makes the next open() a real activation, which draws the newly stored
        // level.
        node("Pips")->set_active(false);
    }
}

}  // namespace test
