// Mission and level selection: locks by stars and progress, the stars on level buttons,
// the pager, the auto-scroll and the counter widgets.
#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "game/enemies/enemy_spawner.h"
#include "game/level/star_activator.h"
#include "game/progress/LevelSelectionScroll.h"
#include "game/progress/level_next_controller.h"
#include "game/progress/level_selection_locking.h"
#include "game/progress/mission_sel_locking.h"
#include "game/progress/show_values.h"
#include "tests/game/progress/progress_fixture.h"

namespace test {

// Builds panels in code instead of loading them from a scene. Levels count from 1, so index 0 of
// the button and lock lists holds an empty reference.
class SelectionTest : public ProgressTest {
  protected:
    // A level panel of 50 buttons, each with three stars, and 50 locks; inactive.
    game::level_selection_locking* level_panel() {
        auto* panel = world.create_node("Levels");
        // The locking script works when its panel is activated, so the panel stays inactive until
        // the lists are filled and the test has set its preferences.
        panel->set_active(false);
        auto* locks = panel->add_script<game::level_selection_locking>();
        locks->unlocked_levels.emplace_back();
        locks->locked_levels.emplace_back();
        for (int p = 1; p <= 50; ++p) {
            auto* button = world.create_node("Level " + std::to_string(p), panel);
            auto* stars = button->add_script<game::star_activator>();
            for (int s = 0; s < 3; ++s)
                stars->stars.push_back(world.create_node("Star", button)->ref());
            locks->unlocked_levels.push_back(button->ref());
            locks->locked_levels.push_back(
                world.create_node("Lock " + std::to_string(p), panel)->ref());
        }
        return locks;
    }
    static int shown(const std::vector<engine::NodeRef>& nodes) {
        int n = 0;
        // Starts at 1 because the reference at index 0 is empty and must not be followed.
        for (size_t i = 1; i < nodes.size(); ++i) n += nodes[i]->active_self();
        return n;
    }
    static int stars_on(const engine::NodeRef& button) {
        int n = 0;
        for (const auto& s : button->get_script<game::star_activator>()->stars)
            n += s->active_self();
        return n;
    }
};

// The number of open buttons is the highest unlocked level minus 50 per earlier mission, held
// between 0 and 50. Level 57 opens all 50 in mission 0, then 57 - 50 = 7 in mission 1 and none in
// mission 2.
TEST_F(SelectionTest, LevelsOpenUpToTheHighestUnlocked) {
    auto* locks = level_panel();
    struct Case {
        int unlocked, mission, open;
    };
    for (const Case& c :
         {Case{1, 0, 1}, Case{1, 1, 0}, Case{1, 2, 0}, Case{50, 0, 50}, Case{50, 1, 0},
          Case{57, 0, 50}, Case{57, 1, 7}, Case{57, 2, 0}, Case{149, 2, 49}, Case{150, 2, 50}}) {
        store.set_int("levels_unlocked", c.unlocked);
        game::main_menu_1::mission_no = c.mission;
        locks->node().set_active(true);
        const std::string label =
            std::to_string(c.unlocked) + " in mission " + std::to_string(c.mission);
        EXPECT_EQ(shown(locks->unlocked_levels), c.open) << label;
        EXPECT_EQ(shown(locks->locked_levels), 50 - c.open) << label;
        // The two counts could be right with the wrong positions shown, so each position is
        // checked to show either its button or its lock, not both and not neither.
        for (int p = 1; p <= 50; ++p)
            ASSERT_NE(locks->unlocked_levels[p]->active_self(),
                      locks->locked_levels[p]->active_self())
                << label;
        // Hidden again so that the next case's activation makes the script work out the locks
        // anew.
        locks->node().set_active(false);
    }
}

TEST_F(SelectionTest, OpenLevelsShowTheirBestStarsFromTheMissionsString) {
    auto* locks = level_panel();
    // The digit at index p is the star count of the mission's level p. The key's number is the
    // mission plus one, so mission 1 reads "stars_value2".
    std::string second(101, '0');
    second[1] = '2';
    second[2] = '3';
    store.set_string("stars_value2", second);
    // Filled with ones so that reading the wrong mission's string would light one star on level 3,
    // where none is expected.
    store.set_string("stars_value1", std::string(101, '1'));
    // Opens 53 - 50 = 3 levels of mission 1, the three checked below.
    store.set_int("levels_unlocked", 53);
    game::main_menu_1::mission_no = 1;
    locks->node().set_active(true);
    EXPECT_EQ(locks->levels_star_string, second);
    EXPECT_EQ(stars_on(locks->unlocked_levels[1]), 2);
    EXPECT_EQ(stars_on(locks->unlocked_levels[2]), 3);
    EXPECT_EQ(stars_on(locks->unlocked_levels[3]), 0);  // open, never played
}

// The second mission opens at 190 stars, tested with 189 and 190: 50 * 3 + 13 * 3 = 189, and one
// more star opens it. The third is still closed at 190 and open at 390. The first is open in every
// case.
TEST_F(SelectionTest, MissionsOpenByTheStarTotal) {
    auto* panel = world.create_node("Missions");
    panel->set_active(false);
    auto* locks = panel->add_script<game::mission_sel_locking>();
    for (int m = 0; m < 3; ++m) {
        locks->mission_unlocked.push_back(world.create_node("Open", panel)->ref());
        locks->mission_locked.push_back(world.create_node("Locked", panel)->ref());
    }
    // Only positions 1 to 50 count: index 0 and the tail are ignored.
    auto stars = [](int threes, int rest) {
        // The nines lie outside the counted positions, so including index 0 or the tail would
        // spoil the expected total.
        std::string s(101, '9');
        s[0] = '9';
        // Writes the given number of threes, then one digit for the rest, then zeros. With 13 and
        // 1, positions 1 to 13 hold '3' and position 14 holds '1'; with 50 threes there is no room
        // for the rest.
        for (int p = 1; p <= 50; ++p)
            s[p] = p <= threes ? '3' : (p == threes + 1 ? char('0' + rest) : '0');
        return s;
    };
    struct Case {
        std::string s1, s2, s3;
        int total;
        bool open1, open2;
    };
    for (const Case& c : {Case{stars(50, 0), stars(13, 0), stars(0, 0), 189, false, false},
                          Case{stars(50, 0), stars(13, 1), stars(0, 0), 190, true, false},
                          Case{stars(50, 0), stars(50, 0), stars(30, 0), 390, true, true}}) {
        store.set_string("stars_value1", c.s1);
        store.set_string("stars_value2", c.s2);
        store.set_string("stars_value3", c.s3);
        panel->set_active(true);
        EXPECT_EQ(locks->current_number_of_stars, c.total);
        EXPECT_TRUE(locks->mission_unlocked[0]->active_self());
        EXPECT_FALSE(locks->mission_locked[0]->active_self());
        EXPECT_EQ(locks->mission_unlocked[1]->active_self(), c.open1) << c.total;
        EXPECT_EQ(locks->mission_locked[1]->active_self(), !c.open1) << c.total;
        EXPECT_EQ(locks->mission_unlocked[2]->active_self(), c.open2) << c.total;
        panel->set_active(false);
    }
}

TEST_F(SelectionTest, ThePagerOpensOnThePageOfTheHighestUnlockedLevelAndWraps) {
    // Each pager is set up while inactive, so that its page size and its pages, which count from
    // 1, are in place when activation picks the page.
    auto make = [&](int unlocked) {
        store.set_int("levels_unlocked", unlocked);
        auto* n = world.create_node("Pager");
        n->set_active(false);
        auto* pager = n->add_script<game::level_next_controller>();
        pager->how_many_level_in_one_panel = 10;
        pager->panels.emplace_back();
        for (int i = 1; i <= 5; ++i) pager->panels.push_back(world.create_node("Page", n)->ref());
        n->set_active(true);
        frames(1);
        return pager;
    };
    // Gives the page number when exactly one page is shown, otherwise zero or a negative count.
    // Two visible pages give -2, which matches no expected page.
    auto page_shown = [](game::level_next_controller* pager) {
        int page = 0, count = 0;
        for (size_t i = 1; i < pager->panels.size(); ++i)
            if (pager->panels[i]->active_self()) page = static_cast<int>(i), ++count;
        return count == 1 ? page : -count;
    };
    struct Case {
        int unlocked, page;
    };
    // 57 lies beyond the fifth page: its position in mission 2 (7) is on page 1.
    for (const Case& c :
         {Case{1, 1}, Case{10, 1}, Case{11, 2}, Case{50, 5}, Case{57, 1}, Case{95, 5}}) {
        auto* pager = make(c.unlocked);
        EXPECT_EQ(page_shown(pager), c.page) << c.unlocked;
        EXPECT_EQ(pager->count, c.page) << c.unlocked;
    }
    // Level 41 starts on the last page, so Next wraps to page 1 and Previous wraps back to 5
    // before going on to 4.
    auto* pager = make(41);
    EXPECT_EQ(page_shown(pager), 5);
    pager->next_btn_click();
    EXPECT_EQ(page_shown(pager), 1);
    pager->pre_btn_click();
    EXPECT_EQ(page_shown(pager), 5);
    pager->pre_btn_click();
    EXPECT_EQ(page_shown(pager), 4);
    // Shown again, it returns to the page of the stored level.
    pager->node().set_active(false);
    pager->node().set_active(true);
    EXPECT_EQ(page_shown(pager), 5);
}

// Level 4 stands at x = 400 and the reference at 100, so the strip has to travel 300 to the left.
// Hiding the scroller puts the strip back at 0, which lets the next showing start from the same
// place.
TEST_F(SelectionTest, TheStripGlidesTheCurrentLevelToTheReferenceAndBack) {
    store.set_int("levels_unlocked", 4);
    auto* panel = world.create_node("Levels");
    auto* locks = panel->add_script<game::level_selection_locking>();
    auto* strip = world.create_node("Strip", panel);
    locks->unlocked_levels.emplace_back();
    for (int p = 1; p <= 5; ++p) {
        // The buttons are children of the strip, so moving the strip carries them along.
        auto* b = world.create_node("Level", strip);
        b->transform().set_position({100.f * p, 0, 0});
        locks->unlocked_levels.push_back(b->ref());
    }
    auto* reference = world.create_node("Reference", panel);
    reference->transform().set_position({100, 0, 0});
    auto* holder = world.create_node("Scroller", panel);
    // Inactive until its strip and reference are set, because the scroller starts on activation.
    holder->set_active(false);
    auto* scroll = holder->add_script<game::LevelSelectionScroll>();
    scroll->panel = strip->ref();
    scroll->Com1 = reference->ref();
    holder->set_active(true);
    frames(2);  // one frame's wait, then the first step
    EXPECT_FLOAT_EQ(scroll->distance, 300);
    // The test does not fill this list itself. Its size matches the locking script's list: the
    // empty first entry and five buttons.
    EXPECT_EQ(scroll->Levels_Unlocked.size(), 6u);
    frames(30);
    EXPECT_NEAR(strip->transform().position().x, -300, 1e-3);
    // The flag drops once the glide has ended, well within the 30 frames.
    EXPECT_FALSE(scroll->start);
    holder->set_active(false);
    EXPECT_NEAR(strip->transform().position().x, 0, 1e-3);
}

TEST_F(SelectionTest, CountersShowTheirValue) {
    store.set_int("total_coins", 321);
    store.set_int("medic_pack_count", 4);
    store.set_int("air_strike_count", 5);
    // The rocket counter shows what the launcher will load: the allowance so far plus the
    // rockets bought.
    store.set_int("saved_missiles", 4);
    game::enemy_spawner::max_rockets = 2;
    // Position 50 is the last one that counts, so its 3 stars show that the sum reaches the end of
    // the range.
    std::string s(101, '0');
    s[50] = '3';
    store.set_string("stars_value3", s);
    struct Case {
        game::value_type type;
        const char* shown;
    };
    // The rocket case is 2 + 4 = 6. The last case uses a value that matches no known kind: the
    // text must stay as it was, and the script logs a request to choose one.
    for (const Case& c :
         {Case{game::value_type::coins, "321"}, Case{game::value_type::medic, "4"},
          Case{game::value_type::airstrike, "5"}, Case{game::value_type::rocket, "6"},
          Case{game::value_type::stars, "3"}, Case{static_cast<game::value_type>(7), "old"}}) {
        auto* n = world.create_node("Counter");
        auto* t = n->add_script<engine::Text>();
        // A preset text shows whether the counter wrote anything at all.
        t->text = "old";
        auto* counter = n->add_script<game::show_values>();
        counter->text = t;
        counter->kind = c.type;
        // Cleared for each counter, so the line checked after the loop can only come from the last
        // one.
        engine::clear_log();
        counter->show();
        EXPECT_EQ(t->text, c.shown);
    }
    EXPECT_EQ(engine::log_lines().back().text, "select your type");
    // The fixture does not reset this static, so it is put back here to keep the allowance out of
    // other tests.
    game::enemy_spawner::max_rockets = 0;
}

}  // namespace test
