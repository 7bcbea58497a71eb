/*
 * Checks three small scripts: a mover that follows a container's points, a health bar that scales
 * its foreground, and a destructible with a health total. The path tests run frames and sample
 * which point the mover is heading for. The bar and destructible tests call the script directly
 * and read the result at once, without running a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "game/enemies/enemy_damage_manager.h"
#include "game/enemies/health_bar_controller.h"
#include "game/enemies/move_btmlinear_pts.h"
#include "tests/game/enemies/enemies_fixture.h"

namespace test {
namespace {

class PathAndBarsTest : public EnemiesTest {
  protected:
    // A container at the origin with children at x = 10, 20 (and so on), and a mover
    // starting at `start`; returns the indices it heads for, in order.
    std::vector<int> visits(int children, bool repeat, glm::vec3 start, int count) {
        engine::SceneNode* container = world.create_node("Path");
        for (int i = 1; i <= children; ++i)
            world.create_node("Point", container)->transform().set_position({10.0f * i, 0, 0});
        engine::SceneNode* mover = world.create_node("Mover");
        mover->transform().set_position(start);
        auto* m = mover->add_script<game::move_btmlinear_pts>();
        m->pts_container = container;
        m->should_repeat = repeat;
        m->speed = 30;
        std::vector<int> order;
        // The frame limit makes a stuck mover return a short list, which fails the comparison,
        // instead of looping for ever.
        for (int f = 0; f < 2000 && static_cast<int>(order.size()) < count; ++f) {
            frames(1);
            // Records changes of target only, so the many frames spent walking to one point add a
            // single entry.
            if (order.empty() || order.back() != m->current_pt) order.push_back(m->current_pt);
        }
        return order;
    }
};

// With two children the indices reach 2, because index 0 is the container itself at x = 0 and the
// children at 10 and 20 are 1 and 2. Each walk begins at the point nearest the start: 9 is closest
// to 10, 19 to 20. A repeating path goes back through the container, while the other turns round
// at index 1.
TEST_F(PathAndBarsTest, PathOrders) {
    EXPECT_EQ(visits(2, true, {9, 0, 0}, 8), (std::vector<int>{1, 2, 1, 0, 1, 2, 1, 0}));
    EXPECT_EQ(visits(2, false, {19, 0, 0}, 5), (std::vector<int>{2, 1, 2, 1, 2}));
}

TEST_F(PathAndBarsTest, MoverStaysLevelUnlessAllowedUp) {
    engine::SceneNode* container = world.create_node("Path");
    world.create_node("High point", container)->transform().set_position({10, 8, 0});
    engine::SceneNode* mover = world.create_node("Mover");
    auto* m = mover->add_script<game::move_btmlinear_pts>();
    m->pts_container = container;
    frames(1);
    // The point is 8 m up, but the target keeps the mover's height of 0 and takes only the
    // horizontal position from the point.
    EXPECT_EQ(m->current_target_pos, glm::vec3(10, 0, 0));
    frames(30);
    EXPECT_EQ(mover->transform().position().y, 0);
}

TEST_F(PathAndBarsTest, HealthBarShrinksTowardsItsLeftEnd) {
    engine::SceneNode* bar = world.create_node("Health bar");
    engine::SceneNode* fg = world.create_node("Bar", bar);
    auto* h = bar->add_script<game::health_bar_controller>();
    h->fg_object = fg;
    struct Case {
        int health;
        float v;
    };
    // Health 50 gives scale 0.5 and offset -0.75. For a bar 3 units wide the left edge then stays
    // at -0.75 - 0.75 = -1.5, where it is at full health. Values outside 0 to 100 are clamped, so
    // 150 looks full and -20 empty.
    for (const Case c : {Case{100, 1}, Case{50, 0.5f}, Case{150, 1}, Case{-20, 0}}) {
        h->change_health(c.health);
        EXPECT_FLOAT_EQ(fg->transform().local_scale().x, c.v) << c.health;
        EXPECT_FLOAT_EQ(fg->transform().local_position().x, -1.5f * (1 - c.v)) << c.health;
    }
}

TEST_F(PathAndBarsTest, DestructibleGoesAtZero) {
    engine::SceneNode* n = world.create_node("Crate");
    auto* d = n->add_script<game::enemy_damage_manager>();
    // Fractions are kept here, unlike a soldier's whole-number health: 99.5 leaves the crate
    // standing, and the further 0.5 brings the total to exactly 100 and destroys it.
    d->damage_is(99.5f);
    EXPECT_FALSE(n->destroyed());
    d->damage_is(0.5f);
    EXPECT_TRUE(n->destroyed());
}

}  // namespace
}  // namespace test
