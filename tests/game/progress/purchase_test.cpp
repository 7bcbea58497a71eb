// Coin packs and the removal of ads through the purchase service and the simulated store:
// the store's three answers, its settings file, an answer that arrives after its panel has
// gone or twice, a build with no store, and a bad products file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/services.h"
#include "engine/prefs/pref_store.h"
#include "engine/service/store.h"
#include "game/core/script_support.h"
#include "game/progress/purchase_service.h"
#include "platform/simulated_store.h"
#include "tests/game/progress/shop_fixture.h"

namespace test {

namespace {
// A single scene node without an enclosing list, so that a test can append further nodes after a
// comma.
const char* const kServices = R"({"template": "services", "id": "services", "name": "Services"})";
}

// Runs the shop scene with a simulated store as the world's purchase service. Tests that need the
// purchase script pass kServices to build(); the answer comes some frames after the press, so they
// wait with until_answered().
class PurchaseTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The answer mode is static and would carry over from test to test, so it is set before
        // and put back afterwards.
        platform::SimulatedStore::answer_mode = "succeed";
        simulated = &world.services().provide<engine::service::Store>(
            std::make_unique<platform::SimulatedStore>());
    }
    void TearDown() override {
        platform::SimulatedStore::answer_mode = "succeed";
        ShopTest::TearDown();
    }
    game::purchase_service* service() const { return world.find_script<game::purchase_service>(); }
    // Runs frames until the store has no request left (at most 5 s).
    void until_answered() {
        // Stops early once nothing is pending. The assertion after the loop turns a store that
        // never answers into a failure instead of an endless wait.
        for (int i = 0; i < 300 && engine::service::store().pending() > 0; ++i) frames(1);
        ASSERT_EQ(engine::service::store().pending(), 0u);
    }
    // Points into the store owned by the world's services, so it must not be used after a test has
    // provided another store or discarded this one.
    engine::service::Store* simulated = nullptr;
};

// Runs the same purchase with each answer on one open panel. Only success adds coins, 10 + 500 =
// 510; failure and cancelling leave 10, and each answer logs its own line.
TEST_F(PurchaseTest, EachAnswerOfTheStore) {
    const struct {
        const char* answer;
        int coins_added;
        const char* line;
    } cases[] = {{"succeed", 500, "purchase of buy_cash_pack_1 succeeded"},
                 {"fail", 0, "purchase of buy_cash_pack_1 failed"},
                 {"cancel", 0, "purchase of buy_cash_pack_1 cancelled"}};
    build(kServices);
    open("Coin packs");
    for (const auto& c : cases) {
        engine::clear_log();
        // As the driver changes it while the game runs.
        game::set_static("purchase_service.answer", c.answer);
        // Reset in each case so that the coins of an earlier success do not count in the next.
        store.set_int("total_coins", 10);
        press("Coin packs/Panel/Pack 1");
        EXPECT_TRUE(logged("pack one"));
        EXPECT_EQ(service()->callback.get(), node("Coin packs")) << "the panel to report back to";
        // Ten frames are well short of the store's delay, so the coins must still be untouched
        // here.
        frames(10);
        EXPECT_EQ(store.get_int("total_coins"), 10) << c.answer << ": the answer takes a moment";
        until_answered();
        EXPECT_EQ(store.get_int("total_coins"), 10 + c.coins_added) << c.answer;
        EXPECT_TRUE(logged(c.line)) << c.answer;
    }
}

TEST_F(PurchaseTest, EveryPackBuysItsCoins) {
    build(kServices);
    open("Coin packs");
    int expected = 0;
    for (int pack = 1; pack <= 6; ++pack) {
        press("Coin packs/Panel/Pack " + std::to_string(pack));
        until_answered();
        // Packs count from 1 and the product list from 0, so the products must stand in the order
        // of the buttons. The total is not reset and grows with each pack: 500, 1700, 5200 and so
        // on.
        expected += service()->products()[static_cast<size_t>(pack - 1)].coins;
        EXPECT_EQ(store.get_int("total_coins"), expected) << pack;
    }
    // The expected sum comes from the product list itself, so this fixed sum of 83200 is what pins
    // the amounts.
    EXPECT_EQ(expected, 500 + 1200 + 3500 + 8000 + 20000 + 50000);
}

TEST_F(PurchaseTest, TheStoreSettingsFile) {
    const auto dir = std::filesystem::temp_directory_path() / "quelmoria_purchase_test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "purchase_settings.json";
    { std::ofstream(file) << R"({"answer": "cancel", "delay": 0.1})"; }
    // Constructing the store reads the file and sets the static answer mode. Providing it replaces
    // the store installed by SetUp().
    auto& configured = world.services().provide<engine::service::Store>(
        std::make_unique<platform::SimulatedStore>(file));
    EXPECT_EQ(platform::SimulatedStore::answer_mode, "cancel");
    EXPECT_FLOAT_EQ(static_cast<platform::SimulatedStore&>(configured).delay(), 0.1f);
    build(kServices);
    open("Coin packs");
    press("Coin packs/Panel/Pack 3");
    until_answered();
    EXPECT_EQ(store.get_int("total_coins"), 0);
    EXPECT_TRUE(logged("purchase of buy_cash_pack_3 cancelled"));

    // A broken file leaves the default answer and says which file is wrong.
    platform::SimulatedStore::answer_mode = "succeed";
    { std::ofstream(file) << R"({"answer": 3)"; }
    engine::clear_log();
    // The text lacks its closing brace. Constructing a store is enough to read it, so this one is
    // not installed as the service.
    platform::SimulatedStore broken(file);
    EXPECT_EQ(platform::SimulatedStore::answer_mode, "succeed");
    ASSERT_FALSE(engine::log_lines().empty());
    EXPECT_NE(engine::log_lines().back().text.find("purchase_settings.json"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// Two taps on the 1200 pack pay out once, 40 + 1200 = 1240, although the panel to report back to
// no longer exists. The payment therefore cannot depend on the panel.
TEST_F(PurchaseTest, AnAnswerAfterThePanelHasGoneCountsOnce) {
    build(kServices);
    store.set_int("total_coins", 40);
    open("Coin packs");
    press("Coin packs/Panel/Pack 2");
    press("Coin packs/Panel/Pack 2");  // a second tap while the first is under way
    press("Coin packs/Panel/OK");
    EXPECT_FALSE(shown("Coin packs"));
    world.destroy(node("Coin packs"));
    frames(1);
    until_answered();
    EXPECT_EQ(store.get_int("total_coins"), 40 + 1200);
    // Repeats an answer that has already been handled; the total must not grow a second time.
    static_cast<platform::SimulatedStore*>(simulated)->report_again(1);
    frames(2);
    EXPECT_EQ(store.get_int("total_coins"), 40 + 1200);
}

// The store opens with 100 coins and refuses the armour at 250. The pack then adds 500 after its
// panel has closed, and the second try must start from the saved 600 and leave 350. Working from
// the 100 seen at opening would refuse it or lose the bought coins.
TEST_F(PurchaseTest, CoinsBoughtWhileTheStoreIsOpenAreKeptByTheNextPurchase) {
    build(kServices);
    store.set_int("total_coins", 100);
    open("Item store");
    press("Item store/Panel/Armour");
    press("Item store/Panel/Offers armour/1 armour/Buy");  // 250: too few
    ASSERT_TRUE(shown("Coin packs"));
    press("Coin packs/Panel/Pack 1");
    press("Coin packs/Panel/OK");
    until_answered();
    EXPECT_EQ(store.get_int("total_coins"), 600);
    press("Item store/Panel/Offers armour/1 armour/Buy");
    EXPECT_EQ(store.get_int("total_coins"), 350);
}

// Until the ad manager runs, the purchase applies its rule: "RemoveAds" = 1, which the
// gated buttons of the next menu read.
TEST_F(PurchaseTest, RemovingAdsIsStoredAndHidesTheGatedButtons) {
    // The raw string begins with a comma, which joins a second node to kServices. Its gate is a
    // remove button, shown until the ads are removed.
    const std::string gated = std::string(kServices) + R"(,
      {"id": "gated", "parent": "main_panel", "name": "Rate us",
       "components": [{"type": "can_enable", "fields": {"is_remove_button": true}}]})";
    build(gated);
    ASSERT_TRUE(shown("Main menu/Rate us"));
    // The purchase is started by a message to the node tagged "ads_obj", without a button.
    world.send(world.find_with_tag("ads_obj"), "buy_remove_ads");
    EXPECT_FALSE(store.has_key("RemoveAds")) << "the store answers later, never inside the call";
    until_answered();
    EXPECT_EQ(store.get_int("RemoveAds"), 1);
    EXPECT_EQ(errors(), 0u);

    // The gate decides when its node becomes active, so the scene is built anew to make it read
    // the preference again. The preferences outlive the scene.
    for (auto* root : world.roots()) world.destroy(root);
    frames(1);
    build(gated);
    EXPECT_FALSE(shown("Main menu/Rate us"));
}

// The pack press itself writes the log line; without the purchase script nothing is bought, and
// that must not count as an error.
TEST_F(PurchaseTest, WithoutTheServicesNodeAPackOnlyLogs) {
    build();
    open("Coin packs");
    press("Coin packs/Panel/Pack 6");
    EXPECT_TRUE(logged("pack sixth"));
    EXPECT_EQ(errors(), 0u);
    EXPECT_EQ(store.get_int("total_coins"), 0);
}

TEST_F(PurchaseTest, ABuildWithoutAStoreFailsEveryPurchaseAndSaysSoOnce) {
    // Discarded before the scene is built, so no simulated store is there when the purchase script
    // starts.
    world.services().discard<engine::service::Store>();
    build(kServices);
    open("Coin packs");
    press("Coin packs/Panel/Pack 1");
    // The second purchase is needed to show that the message is not repeated.
    press("Coin packs/Panel/Pack 2");
    frames(2);
    EXPECT_EQ(engine::service::store().pending(), 0u);
    EXPECT_EQ(store.get_int("total_coins"), 0);
    size_t said = 0;
    for (const auto& l : engine::log_lines())
        said += l.text == "no store in this build: purchases fail";
    EXPECT_EQ(said, 1u);
}

// Each case gives the text, the number of products kept and the exact last log line. A good entry
// before a bad one is kept: in the case with "a" and then "b" at -1 coins, one product is read.
TEST(PurchaseProducts, ABadFileNamesTheEntryAndField) {
    engine::set_log_echo(false);
    const struct {
        const char* text;
        size_t read;
        const char* message;
    } cases[] = {
        {R"({"products": [{"request": "buy_cash_pack_1", "coins": 5}]})", 1, nullptr},
        {R"({"products": 3})", 0, "p.json: field 'products' must be a list"},
        {R"({"products": [{"coins": 5}]})", 0,
         "p.json: product 0, field 'request': expected a message name"},
        {R"({"products": [{"request": "a"}, {"request": "b", "coins": -1}]})", 1,
         "p.json: product 1, field 'coins': expected a whole number from 0 to 100000000"},
        {R"({"products": [{"request": "a", "remove_ads": "yes"}]})", 0,
         "p.json: product 0, field 'remove_ads': expected true or false"},
        {R"({"products": [)", 0, nullptr},
    };
    for (const auto& c : cases) {
        engine::clear_log();
        EXPECT_EQ(game::read_products(c.text, "p.json").size(), c.read) << c.text;
        if (c.message) {
            ASSERT_FALSE(engine::log_lines().empty()) << c.text;
            EXPECT_EQ(engine::log_lines().back().text, c.message);
        } else if (c.read == 0) {
            // For text that is not valid JSON the wording is left open; the line must merely begin
            // with the file's name.
            ASSERT_FALSE(engine::log_lines().empty()) << c.text;
            EXPECT_EQ(engine::log_lines().back().text.rfind("p.json: ", 0), 0u) << c.text;
        }
    }
}

}  // namespace test
