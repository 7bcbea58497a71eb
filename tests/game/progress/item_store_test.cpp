// The item store on its real template: offers with exact coin sums, the coin-pack panel when
// short, the quantity chooser, armour, and where Back and Play lead in the menus.
#include <gtest/gtest.h>

#include "game/enemies/enemy_spawner.h"
#include "game/progress/StoreItemPlusMinus.h"
#include "game/progress/store_selection.h"
#include "tests/game/progress/shop_fixture.h"

namespace test {

namespace {
// Both prefixes end in a slash so that a child's name can be added directly to form a full path.
const std::string kStore = "Item store/Panel/";
const std::string kMedic = kStore + "Offers medic kits/";
}  // namespace

// Adds access to the store's own script, for tests that compare its fields with the saved values.
// Building the scene, pressing buttons and reading texts are inherited.
class ItemStoreTest : public ShopTest {
  protected:
    game::store_selection* item_store() const {
        return node("Item store")->get_script<game::store_selection>();
    }
};

// Tests the price from both sides. With 299 coins the offer for 300 is refused and both saved
// numbers stay as they were; with 300 it goes through, leaving 0 coins and 2 + 3 = 5 kits.
TEST_F(ItemStoreTest, ThreeMedicKitsForExactlyTheirPriceOrTheCoinPacks) {
    build();
    store.set_int("medic_pack_count", 2);
    store.set_int("total_coins", 299);
    open("Item store");
    press(kMedic + "Plus");  // the offer of 3 kits for 300
    ASSERT_TRUE(shown(kMedic + "3 medic kits"));
    EXPECT_EQ(text(kMedic + "3 medic kits/Price"), "300");

    press(kMedic + "3 medic kits/Buy");
    EXPECT_EQ(store.get_int("total_coins"), 299);
    EXPECT_EQ(store.get_int("medic_pack_count"), 2);
    EXPECT_TRUE(shown("Coin packs"));
    press("Coin packs/Panel/OK");
    EXPECT_FALSE(shown("Coin packs"));
    EXPECT_TRUE(shown("Item store")) << "OK returns to the store";

    // The total is changed while the store is already open, so the purchase succeeds only if it
    // reads the saved coins again and does not rely on the amount seen at opening.
    store.set_int("total_coins", 300);
    press(kMedic + "3 medic kits/Buy");
    EXPECT_EQ(store.get_int("total_coins"), 0);
    EXPECT_EQ(store.get_int("medic_pack_count"), 5);
    // The script's own fields must follow the saved values after a purchase, not just the
    // preferences.
    EXPECT_EQ(item_store()->total_medi_pack, 5);
    EXPECT_EQ(item_store()->total_coins, 0);
}

TEST_F(ItemStoreTest, ChooserStaysWithinItsOffers) {
    build();
    open("Item store");
    // The chooser sits on the group node itself, so the trailing slash of the prefix is cut off to
    // get that node's path.
    auto* chooser =
        node(kMedic.substr(0, kMedic.size() - 1))->get_script<game::StoreItemPlusMinus>();
    // Taken as a baseline because opening the store may already have counted clicks.
    const int clicks_before = clicks();
    press(kMedic + "Minus");
    EXPECT_EQ(chooser->current, 0);
    // With three offers, index 0 to 2, the first two presses reach 2 and the other two must leave
    // it there.
    for (int i = 0; i < 4; ++i) press(kMedic + "Plus");
    EXPECT_EQ(chooser->current, 2);
    EXPECT_TRUE(shown(kMedic + "6 medic kits"));
    EXPECT_FALSE(shown(kMedic + "3 medic kits"));
    EXPECT_FALSE(shown(kMedic + "1 medic kit"));
    // One Minus and four Plus make five clicks: a press that cannot move the chooser still counts.
    EXPECT_EQ(clicks() - clicks_before, 5);
}

TEST_F(ItemStoreTest, CategoriesShowTheirOffersAndDescription) {
    build();
    open("Item store");
    press(kStore + "Air Strikes");
    EXPECT_TRUE(shown(kStore + "Offers air strikes"));
    EXPECT_TRUE(shown(kStore + "About air strikes"));
    EXPECT_FALSE(shown(kStore + "Offers medic kits"));
    EXPECT_FALSE(shown(kStore + "About medic kits"));
    // The air strike costs 150, so 1000 coins become 850 and the count goes from 3 to 4.
    store.set_int("total_coins", 1000);
    store.set_int("air_strike_count", 3);
    press(kStore + "Offers air strikes/1 air strike/Buy");
    EXPECT_EQ(store.get_int("air_strike_count"), 4);
    EXPECT_EQ(store.get_int("total_coins"), 850);
}

TEST_F(ItemStoreTest, RocketsBoughtJoinTheSavedRocketsTheLauncherLoads) {
    build();
    store.set_int("total_coins", 1000);
    store.set_int("saved_missiles", 1);
    // The counter adds this static allowance to the saved rockets. At zero it shows the saved ones
    // alone, 1 before the purchase and 6 after it.
    game::enemy_spawner::max_rockets = 0;  // no level started in this run yet
    open("Item store");
    press(kStore + "Rockets");
    ASSERT_TRUE(shown(kStore + "Offers rockets"));
    // Its counter shows what the launcher will load at the next level start.
    EXPECT_EQ(text(kStore + "About rockets/Count"), "1");
    // Moves the chooser on to the offer of 5 rockets, whose price of 700 takes the total from 1000
    // to 300.
    press(kStore + "Offers rockets/Plus");
    press(kStore + "Offers rockets/5 rockets/Buy");
    EXPECT_EQ(store.get_int("saved_missiles"), 6);
    EXPECT_EQ(store.get_int("total_coins"), 300);
    EXPECT_EQ(text(kStore + "About rockets/Count"), "6");
    press(kStore + "Offers rockets/5 rockets/Buy");  // 300 coins are short of 700
    EXPECT_EQ(store.get_int("saved_missiles"), 6);
    EXPECT_TRUE(shown("Coin packs"));
}

// Armour costs 250 and can be bought again while equipped: 600 becomes 350, then 100. The third
// press is refused because 100 is too little, and the total stays.
TEST_F(ItemStoreTest, ArmourIsChargedFromTheCountedCoinsEveryTime) {
    build();
    store.set_int("total_coins", 600);
    store.set_int("armour_selected", -1);
    open("Item store");
    press(kStore + "Armour");
    const std::string buy = kStore + "Offers armour/1 armour/Buy";
    press(buy);
    EXPECT_EQ(store.get_int("total_coins"), 350);
    EXPECT_EQ(store.get_int("armour_selected"), 0);
    EXPECT_EQ(store.get_int("armour_equipped"), 1);
    press(buy);
    EXPECT_EQ(store.get_int("total_coins"), 100);
    press(buy);
    EXPECT_EQ(store.get_int("total_coins"), 100);
    EXPECT_TRUE(shown("Coin packs"));
}

TEST_F(ItemStoreTest, SeedsOnlyMissingKeys) {
    // Saved before the scene is built, so that the store finds an existing total and must not seed
    // over it.
    store.set_int("total_coins", 500);
    build();
    open("Item store");
    EXPECT_EQ(store.get_int("total_coins"), 500);
    // The default of 7 tells a seeded zero from a missing key, which would read back as 7.
    EXPECT_EQ(store.get_int("air_strike_count", 7), 0);
    EXPECT_EQ(store.get_int("armour_selected"), -1);
    EXPECT_FALSE(item_store()->is_game_play);
}

TEST_F(ItemStoreTest, BackReturnsToThePanelItOpenedOverElseTheShop) {
    build();
    auto* menu = node("Main menu");
    open("Item store");
    // The panel to return to arrives as a message with a node reference, sent to the node tagged
    // "store".
    world.send(world.find_with_tag("store"), "prev_panel_rec", engine::NodeRef(menu));
    press(kStore + "Back");
    EXPECT_FALSE(shown("Item store"));
    EXPECT_TRUE(shown("Main menu"));

    // The node still exists but is hidden, so Back has to check that the remembered panel is shown
    // before returning to it.
    menu->set_active(false);
    open("Item store");
    press(kStore + "Back");
    EXPECT_TRUE(shown("Weapon_Selection")) << "the remembered panel is no longer shown";
    EXPECT_FALSE(shown("Main menu"));
}

TEST_F(ItemStoreTest, PlayInTheMenusLoadsTheLevel) {
    build();
    open("Item store");
    press(kStore + "Play");
    EXPECT_FALSE(shown("Item store"));
    EXPECT_FALSE(shown("Header"));
    EXPECT_TRUE(shown("Loading"));
    // Comparing the whole list also proves that Play asks for the level once, with no second load.
    EXPECT_EQ(loads(), std::vector<std::string>{"1"});
}

}  // namespace test
