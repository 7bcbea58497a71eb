// Player health: armour, the invulnerable window, strong hits, the red flash, death.
#include <gmock/gmock.h>

#include <climits>

#include "engine/ui/graphics.h"
#include "game/core/names.h"
#include "game/enemies/player_damage_controller.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/rifle/MouseLook.h"
#include "tests/game/enemies/combat_fixture.h"

namespace test {
namespace {

using game::player_damage_controller;

// The window is 1.2 s less 0.05 s per level, but at least 0.3 s: level 10 gives 0.7, and level 18
// is the first to reach the floor.
TEST(PlayerHealthWindow, ShorterOnLaterLevels) {
    const std::pair<int, float> cases[] = {{0, 1.2f},   {1, 1.15f}, {10, 0.7f},
                                           {17, 0.35f}, {18, 0.3f}, {60, 0.3f}};
    for (auto [level, window] : cases)
        EXPECT_NEAR(player_damage_controller::healed_time_for(level), window, 1e-5) << level;
}

class PlayerHealthTest : public CombatTest {
  protected:
    // The player with health, the red overlay and a level controller, after the first frame.
    player_damage_controller* player(int level = 1) {
        // The level, controller and overlay are all in place before the first frame, in which the
        // health script picks its window and reports armour to the controller.
        game::GameManager::level_no = level;
        gui = level_controller();
        auto* overlay_node = world.create_node("Overlay");
        overlay = overlay_node->add_script<engine::Image>();
        overlay->color = {0.8f, 0.1f, 0.1f, 0.5f};
        auto* p = world.create_node("Player");
        p->set_tag(game::tags::Player);
        look = p->add_script<game::MouseLook>();
        auto* health = p->add_script<player_damage_controller>();
        health->damage_shower_texture = overlay;
        steps(1);
        return health;
    }
    // Hits of `amount`, one every `every` seconds, `count` of them.
    void hits(player_damage_controller* h, float amount, double every, int count) {
        // Time also passes after the last hit, so the call takes `count` times `every` seconds in
        // all.
        for (int i = 0; i < count; ++i) {
            h->make_damage(amount);
            play(every);
        }
    }
    game::InGameGUI* gui = nullptr;
    engine::Image* overlay = nullptr;
    game::MouseLook* look = nullptr;
};

// Armour is stored as negative starting damage: -120 means 120 points to use up before health
// suffers. A missing key behaves like armour 0, while -1 means none, starts at 0 and leaves the
// count alone. Wearing armour 1 takes one from its count, 2 to 1, and the count does not fall
// below 0.
TEST_F(PlayerHealthTest, ArmourServesOneLevel) {
    struct Case {
        int selected;  // -2: key missing
        int count_before, start_damage, count_after, shown_armour;
    };
    const Case cases[] = {{-2, 0, -100, 0, 100},
                          {-1, 3, 0, 3, 0},
                          {0, 0, -100, 0, 100},
                          {1, 2, -120, 1, 120},
                          // A count damaged to the smallest integer stays at 0, not one below it.
                          {1, INT_MIN, -120, 0, 120}};
    for (const Case& c : cases) {
        store = engine::PrefStore();
        if (c.selected != -2) store.set_int("armour_selected", c.selected);
        // Picks which counter to watch; for -1 and for the missing key that is shield_0.
        const int armour = c.selected < 0 ? 0 : c.selected;
        store.set_int("shield_" + std::to_string(armour), c.count_before);
        auto* h = player();
        EXPECT_EQ(h->overall_damage, c.start_damage) << c.selected;
        EXPECT_EQ(store.get_int("shield_" + std::to_string(armour)), c.count_after) << c.selected;
        // The selection is back at -1 in each row, so the next level starts without armour unless
        // it is chosen again. The fallback of 7 would reveal a key that was not written.
        EXPECT_EQ(store.get_int("armour_selected", 7), -1) << c.selected;
        EXPECT_EQ(gui->shield_value, c.shown_armour) << c.selected;
        EXPECT_EQ(gui->player_health, 100) << c.selected;
        world.destroy(&h->node());
        world.destroy(&gui->node());
        steps(1);
    }
}

TEST_F(PlayerHealthTest, HitReportsTheTruncatedTotal) {
    store.set_int("armour_selected", 1);
    auto* h = player();
    // The total is cut towards zero; rounding down would turn -112.4 into -113 and show 113.
    h->make_damage(7.6f);
    EXPECT_EQ(gui->shield_value, 112);  // -120 + 7.6 = -112.4, reported as -112
    EXPECT_TRUE(overlay->node().active_self());
}

// Hits below 12 open a window in which further weak hits are ignored. Twelve hits 0.1 s apart end
// at 1.1 s, inside the 1.15 s window, so one counts; the thirteenth comes at 1.2 s and lands,
// giving 23.8. Hits of 12 or more ignore the window, so three of them add up to 36.
TEST_F(PlayerHealthTest, WindowAndStrongHits) {
    struct Case {
        const char* what;
        float amount;
        double every;
        int count;
        float expected;
    };
    // Level 1: the window is 1.15 s.
    const Case cases[] = {
        {"11.9 every 0.1 s: one lands per window", 11.9f, 0.1, 12, 11.9f},
        {"11.9 every 0.1 s for 1.3 s: a second window", 11.9f, 0.1, 13, 23.8f},
        {"12 every 0.2 s: each lands at once", 12, 0.2, 3, 36},
        {"2 slower than the window: all land", 2, 1.2, 10, 20},
    };
    for (const Case& c : cases) {
        store.set_int("armour_selected", -1);
        auto* h = player(1);
        hits(h, c.amount, c.every, c.count);
        EXPECT_NEAR(h->overall_damage, c.expected, 1e-4) << c.what;
        world.destroy(&h->node());
        world.destroy(&gui->node());
        steps(1);
    }
}

TEST_F(PlayerHealthTest, FiftiethHitOfTwoKillsAndLosesTheLevel) {
    store.set_int("armour_selected", -1);
    auto* h = player(1);
    tagged_recorder("Main Camera", game::tags::MainCamera);
    // Spacing of 1.2 s exceeds the 1.15 s window, so all 49 land: 98 damage, 2 health left.
    hits(h, 2, 1.2, 49);
    EXPECT_FALSE(h->is_player_dead);
    EXPECT_EQ(gui->player_health, 2);
    hits(h, 2, 0.1, 1);
    EXPECT_EQ(h->overall_damage, 100);
    EXPECT_TRUE(h->is_player_dead);
    EXPECT_EQ(gui->player_health, 0);
    // A hit of 30 would pass through the invulnerable window, so only being dead can explain that
    // it is refused.
    hits(h, 30, 0.1, 1);  // the dead take nothing more
    EXPECT_EQ(h->overall_damage, 100);
    play(2);  // the end notice comes 1.5 s later
    EXPECT_TRUE(gui->is_game_ended);
    EXPECT_FALSE(gui->game_status);
}

TEST_F(PlayerHealthTest, FlashFadesAndIsHiddenWhilePaused) {
    store.set_int("armour_selected", -1);
    auto* h = player(1);
    EXPECT_FALSE(overlay->node().active_self());
    h->make_damage(2);
    EXPECT_TRUE(overlay->node().active_self());
    const float a0 = overlay->color.w;
    steps(5);
    EXPECT_LT(overlay->color.w, a0);
    EXPECT_GT(overlay->color.w, 0);
    // Frames still run with time stopped, and the flash must vanish in them although no fading
    // time passes.
    engine::game_time().set_time_scale(0);
    steps(2);
    EXPECT_EQ(overlay->color.w, 0);
    engine::game_time().set_time_scale(1);
    // Longer than the 1.15 s window, so the player can be hurt again and the overlay is switched
    // off. Its alpha is left at 1, not at the 0.5 it was created with.
    play(1.3);
    EXPECT_FALSE(overlay->node().active_self());
    EXPECT_TRUE(h->can_damage);
    EXPECT_EQ(overlay->color, glm::vec4(0.8f, 0.1f, 0.1f, 1));
}

TEST_F(PlayerHealthTest, MedicKitStopsTheDrift) {
    auto* h = player();
    // Kept to show that the message steadies the view without healing: the damage total must come
    // out unchanged.
    const float damage = h->overall_damage;
    engine::world().send(&h->node(), game::msg::use_medic_kit);
    EXPECT_EQ(look->noiseX, 0);
    EXPECT_EQ(look->noiseY, 0);
    EXPECT_EQ(h->overall_damage, damage);
}

}  // namespace
}  // namespace test
