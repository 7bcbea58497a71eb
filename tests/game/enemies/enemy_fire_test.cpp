// Enemy projectiles and mounted weapons.
#include <gmock/gmock.h>

#include "engine/core/random.h"
#include "engine/core/scene_file.h"
#include "game/core/names.h"
#include "game/enemies/enemy_bullet_mover.h"
#include "game/enemies/enemy_weapon_controller.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "tests/game/enemies/combat_fixture.h"

namespace test {
namespace {

using game::enemy_bullet_mover;
using game::enemy_weapon_controller;
using ::testing::ElementsAre;

// Whole-number half of the level, held between 2 and 5: level 7 gives 3, level 1 is raised to 2
// and level 40 is cut to 5.
TEST(EnemyBulletDamage, HalfTheLevelFromTwoToFive) {
    const std::pair<int, float> cases[] = {{0, 2}, {1, 2}, {5, 2},  {6, 3},  {7, 3},
                                           {8, 4}, {9, 4}, {10, 5}, {11, 5}, {40, 5}};
    for (auto [level, damage] : cases)
        EXPECT_EQ(enemy_bullet_mover::level_damage(level), damage) << level;
}

class EnemyFireTest : public CombatTest {
  protected:
    // The target is set after instantiation but before any frame runs, so the mover has it from
    // its first update. The template must carry an enemy_bullet_mover, since the result is used
    // unchecked.
    enemy_bullet_mover* shoot(const char* tmpl, glm::vec3 from, glm::vec3 to) {
        engine::SceneNode* b =
            engine::instantiate(engine::TemplateRef{tmpl}, from, glm::quat(1, 0, 0, 0));
        auto* m = b->get_script<enemy_bullet_mover>();
        m->target = to;
        return m;
    }
    // `range` goes into min_distance, which acts as the farthest distance at which the weapon
    // opens fire: with 60, a player 50 m away is engaged and one 80 m away is not.
    enemy_weapon_controller* weapon(glm::vec3 at, bool rockets, float range = 100) {
        auto* n = world.create_node("Weapon");
        n->transform().set_position(at);
        auto* w = n->add_script<enemy_weapon_controller>();
        w->bullet.name = "test_enemy_bullet";
        w->rocket.name = "test_enemy_rocket";
        w->has_rocket = rockets;
        w->min_distance = range;
        return w;
    }
};

// The flight takes 24 / 150 = 0.16 s, or 8 frames of 3 m. After six frames the bullet is 9 m
// beyond the player, having overlapped the body on the way, yet one hit is noted.
TEST_F(EnemyFireTest, BulletHurtsOncePerPassAndEndsOnlyAtItsTarget) {
    game::GameManager::level_no = 11;
    recording_player({0, 0, 0});
    auto* bullet = shoot("test_enemy_bullet", {0, 0, -9}, {0, 0, 15});
    // A reference is kept because the raw pointer is no longer valid once the bullet has ended,
    // while the reference then yields null.
    const engine::NodeRef ref = bullet->node().ref();
    play(0.06);
    EXPECT_EQ(bullet->damage, 5);  // level 11
    play(0.06);                    // past the player, not yet at the target (24 m at 150 m/s)
    EXPECT_THAT(said(), ElementsAre("make_damage 5"));
    EXPECT_TRUE(ref.get());
    play(0.2);
    EXPECT_FALSE(ref.get());
    EXPECT_THAT(said(), ElementsAre());
}

// At level 11 a bullet would deal 5; the rocket still deals the 10 from its template, so the level
// rule does not reach it. Unlike a bullet, it ends on the body and leaves one blast behind.
TEST_F(EnemyFireTest, RocketExplodesOnTheBodyAndKeepsItsTemplateDamage) {
    game::GameManager::level_no = 11;
    recording_player();
    shoot("test_enemy_rocket", {0, 0, -6}, {0, 0, 6});
    play(0.1);
    EXPECT_THAT(said(), ElementsAre("make_damage 10"));
    EXPECT_EQ(count_named("EnemyRocket"), 0);
    EXPECT_EQ(count_named("Blast"), 1);
}

// The player stands 50 m off, so the damage noted comes from rockets reaching their target and not
// from contact. Each arrival leaves a blast, but only about a quarter hurt: 100 of 400 expected,
// give or take 40, which is more than four standard deviations and keeps chance failures rare.
TEST_F(EnemyFireTest, RocketArrivingHurtsOneTimeInFour) {
    recording_player({50, 0, 0});  // out of the rockets' way
    int hurt = 0;
    const int rockets = 400;
    for (int i = 0; i < rockets; ++i) shoot("test_enemy_rocket", {0, 0, 0}, {0, 0, 0.5f});
    play(0.1);
    for (const std::string& s : said()) hurt += s == "make_damage 7";
    EXPECT_EQ(count_named("Blast"), rockets);
    EXPECT_NEAR(hurt, rockets / 4, rockets / 10);
}

TEST_F(EnemyFireTest, WeaponChecksRangeEveryFifthFrameThenFiresForGood) {
    auto* gui = level_controller();
    gui->Mode = 0;
    recording_player({0, 0, 0});
    auto* w = weapon({0, 0, 50}, false, 60);
    steps(4);  // first frame is set-up and the first count
    EXPECT_FALSE(w->can_fire);
    steps(1);
    EXPECT_TRUE(w->can_fire);
    // The frame that finds the player in range only arms the weapon; shots begin on later frames.
    EXPECT_EQ(count_named("EnemyBullet"), 0);
    steps(10);  // one shot a frame at most with the default 0.04 s
    EXPECT_GE(count_named("EnemyBullet"), 3);
    EXPECT_LE(count_named("EnemyBullet"), 10);
    gui->Mode = 1;  // paused: nothing more
    const int fired = count_named("EnemyBullet");
    steps(10);
    // An upper bound and not equality, because what matters is that no bullet is added; ones
    // already in flight may end.
    EXPECT_LE(count_named("EnemyBullet"), fired);
}

TEST_F(EnemyFireTest, WeaponOutOfRangeNeverFires) {
    level_controller()->Mode = 0;
    recording_player({0, 0, 0});
    auto* w = weapon({0, 0, 80}, false, 60);
    play(2);
    EXPECT_FALSE(w->can_fire);
    EXPECT_EQ(count_named("EnemyBullet"), 0);
}

TEST_F(EnemyFireTest, WeaponWithoutItsPointsFiresFromItselfAndSaysWhichField) {
    level_controller()->Mode = 0;
    recording_player({0, 0, 0}, false);
    auto* w = weapon({0, 2, 50}, true);
    w->rocket.name.clear();
    // Arming the weapon by hand skips the wait for the range check.
    w->can_fire = true;
    steps(1);
    std::vector<std::string> warnings;
    for (const auto& l : engine::log_lines())
        if (l.text.rfind("enemy_weapon_controller", 0) == 0) warnings.push_back(l.text);
    EXPECT_THAT(warnings, ElementsAre(::testing::HasSubstr("field \"bullet_pos\""),
                                      ::testing::HasSubstr("field \"rocket\"")));
    // Set after the first frame, whose coin toss may have chosen rockets, so that the weapon goes
    // on with bullets.
    w->fire_rocket_on = false;
    w->fire_rate = 0.04f;
    // Stops on the frame the bullet appears, before it has moved, which is why its position can be
    // compared exactly with the weapon's.
    for (int i = 0; i < 10 && count_named("EnemyBullet") == 0; ++i) steps(1);
    ASSERT_EQ(count_named("EnemyBullet"), 1);
    for (engine::SceneNode* r : world.roots()) {
        if (r->name() == "EnemyBullet") {
            EXPECT_EQ(r->transform().position(), glm::vec3(0, 2, 50));
        }
    }
}

// The starting mode is random, so seeds are tried until a weapon begins with rockets; weapons that
// begin with bullets are destroyed and a new one is made for the next seed.
TEST_F(EnemyFireTest, RocketModeFiresOneRocketThenTossesAgain) {
    level_controller()->Mode = 0;
    recording_player({0, 0, 0}, false);
    for (uint32_t seed = 1; seed < 40; ++seed) {
        engine::random().seed(seed);
        auto* w = weapon({0, 0, 50}, true);
        w->can_fire = true;
        steps(1);  // set-up: the coin chooses the first mode
        if (!w->fire_rocket_on) {
            world.destroy(&w->node());
            steps(1);
            continue;
        }
        EXPECT_EQ(w->fire_rate, 3);
        int frames = 0;
        // The limit of 200 frames ends the loop when no rocket comes; the expected 150 frames are
        // 3 s at 0.02 s each.
        while (count_named("EnemyRocket") == 0 && frames < 200) {
            steps(1);
            ++frames;
        }
        EXPECT_EQ(frames, 150);  // the first rocket once more than 3 s have passed
        EXPECT_EQ(count_named("EnemyBullet"), 0);
        EXPECT_EQ(w->number_of_fire, 0);  // the coin was tossed again
        // The new toss may land on either mode, so the rate is checked against whichever mode came
        // up.
        EXPECT_EQ(w->fire_rate, w->fire_rocket_on ? 3.0f : w->simple_fire_rate);
        return;
    }
    FAIL() << "no seed started in rocket mode";
}

TEST_F(EnemyFireTest, FirstBulletOfARocketArmedWeaponCallsHeavyFire) {
    level_controller()->Mode = 0;
    recording_player({0, 0, 0});
    tagged_recorder("Main Camera", game::tags::MainCamera);
    auto* w = weapon({0, 0, 50}, true);
    w->can_fire = true;
    steps(1);
    // Must follow the set-up frame, which picks the mode itself and would overwrite this choice.
    w->fire_rocket_on = false;
    w->fire_rate = w->simple_fire_rate;
    steps(20);
    EXPECT_GE(w->bullet_counter, 2);
    int heavy = 0;
    // The player's recorder writes to the same log, so hits are filtered out. At least two bullets
    // were fired, yet the call is heard once.
    for (const std::string& s : said()) heavy += s == "play_under_heavy_fire";
    EXPECT_EQ(heavy, 1);
}

}  // namespace
}  // namespace test
