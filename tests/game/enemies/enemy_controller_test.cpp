/*
 * Checks how a soldier takes damage, dies, aims, fires, lands and copes with bad data. Each test
 * spawns soldiers from a template, drives them by direct calls or by trigger contacts delivered
 * without the physics step, then reads the controller's state. Side effects are observed through
 * tags: blood and projectile probes are counted, and dead soldiers are found under their new tag.
 * Bad data is judged by the lines it leaves in the engine log.
 */
#include "game/enemies/enemy_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/world_internal.h"
#include "game/golden/golden_effect_controller.h"
#include "game/level/InGameGUI.h"
#include "tests/game/enemies/enemies_fixture.h"

namespace test {
namespace {

using game::enemy_controller;

class EnemyControllerTest : public EnemiesTest {};

// Matches a substring of any line in the log, so callers can leave out the parts of a message they
// do not care about.
bool logged(const std::string& text) {
    for (const auto& l : engine::log_lines())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

// One row per way of being hurt, each on a fresh soldier with 100 health. The 99.9 row expects 1,
// which fits damage cut to 99 before subtracting; cutting the remainder 0.1 instead would give 0.
// The two explosions lie 14 m and 16 m from the soldier at (0, 0, 20), so they bracket the blast
// radius.
TEST_F(EnemyControllerTest, DamageInputsAndTheirDeaths) {
    struct Case {
        const char* input;
        std::function<void(enemy_controller&)> hit;
        int health;
        bool dead;
        const char* clip;  // current_animation afterwards
    };
    const Case cases[] = {
        {"damage", [](enemy_controller& s) { s.damage(); }, -100, true, "death"},
        {"damage_is 99.9", [](enemy_controller& s) { s.damage_is(99.9f); }, 1, false, "run"},
        {"damage_is 100", [](enemy_controller& s) { s.damage_is(100); }, 0, true, "death"},
        {"explode 14 m away",
         [](enemy_controller& s) {
             s.explode({14, 0, 20});
         },
         0, true, "blown_away"},
        {"explode 16 m away",
         [](enemy_controller& s) {
             s.explode({0, 0, 36});
         },
         100, false, "run"},
        {"air strike", [](enemy_controller& s) { s.die_with_air_strike(); }, -900, true, "death"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        enemy_controller* s = soldier();
        ASSERT_TRUE(s);
        // Blood from earlier rows may still be in the world, so the check below compares with this
        // count and not with zero.
        const size_t blood = tagged("probe_blood").size();
        c.hit(*s);
        EXPECT_EQ(s->health_value, c.health);
        EXPECT_EQ(s->is_dead, c.dead);
        EXPECT_EQ(s->current_animation, c.clip);
        EXPECT_EQ(s->node().tag(), c.dead ? "dead_soldier" : "enemy_soldier");
        // Health still at 100 marks the row whose input did not reach the soldier; the accepted
        // inputs all lower it.
        const bool accepted = c.health != 100;
        EXPECT_EQ(tagged("probe_blood").size(), blood + (accepted ? 1 : 0));
        if (accepted) {  // the bar shows what is left
            // Health may go far below zero, but the bar stops at empty: -100 gives a scale of 0,
            // and 1 gives 0.01.
            const float v = std::clamp(c.health / 100.0f, 0.0f, 1.0f);
            EXPECT_FLOAT_EQ(
                s->node().find_descendant("Health bar/Bar")->transform().local_scale().x, v);
        }
        // Removes this soldier, and the frame lets the removal finish, so the next row's explosion
        // meets a single soldier.
        world.destroy(&s->node());
        frames(1);
    }
    EXPECT_TRUE(logged("damage is called -100"));
}

TEST_F(EnemyControllerTest, MessagesAfterDeathAreRefusedButBulletsStillHit) {
    enemy_controller* s = soldier();
    s->damage();
    // Health is already -100 here, and neither this call nor the air strike may lower it further.
    s->damage_is(5);
    s->die_with_air_strike();
    EXPECT_EQ(s->health_value, -100);

    // A bullet body without the projectile damage component takes 50, dead or alive, and
    // only the one that kills hears "Active".
    enemy_controller* other = soldier({3, 0, 20});
    engine::SceneNode* first = bullet_body();
    engine::SceneNode* second = bullet_body();
    // Health goes 100, 50, 0 and then -50 over the three contacts. The first body touches the
    // soldier once alive and once dead and must hear nothing either time, which shows that
    // "Active" belongs to the killing hit alone.
    engine::internals(world).deliver_trigger_enter(*other, *first);
    EXPECT_EQ(other->health_value, 50);
    EXPECT_FALSE(other->is_dead);
    engine::internals(world).deliver_trigger_enter(*other, *second);
    EXPECT_TRUE(other->is_dead);
    engine::internals(world).deliver_trigger_enter(*other, *first);
    EXPECT_EQ(other->health_value, -50);
    EXPECT_EQ(first->get_script<SpawnProbe>()->actives, 0);
    EXPECT_EQ(second->get_script<SpawnProbe>()->actives, 1);
    // Two, because the soldier killed at the start of the test is still lying there.
    EXPECT_EQ(tagged("dead_soldier").size(), 2u);
    frames(static_cast<int>(4.1 / kFrame));  // the dead are removed 4 s after death
    EXPECT_TRUE(tagged("dead_soldier").empty());
}

// A bullet sets off a blast only above 80 damage. The neighbour 10 m away is within its reach and
// the one 20 m away is not. The soldier that was struck loses just the bullet's damage, 100 - 81 =
// 19, and survives its own blast.
TEST_F(EnemyControllerTest, StrongBulletsBlastTheOtherSoldiers) {
    const engine::TypeInfo* damage_type = engine::find_type("Damage");
    // The component is looked up by name at run time, so the test can be built without it and is
    // then skipped.
    if (!damage_type) GTEST_SKIP() << "the projectile damage component is not part of this build";
    struct Case {
        int damage;
        bool blast;
    };
    for (const Case c : {Case{80, false}, Case{81, true}}) {
        SCOPED_TRACE(c.damage);
        enemy_controller* hit = soldier({0, 0, 20});
        enemy_controller* near = soldier({10, 0, 20});
        enemy_controller* far = soldier({0, 0, 40});
        engine::SceneNode* body = bullet_body();
        engine::NodeScript* d = body->add_script(*damage_type);
        struct NoRefs : engine::RefResolver {
            engine::NodeRef resolve_node(const engine::json&) override { return {}; }
        } none;
        // The field is set through the type information because the component's class is not known
        // here.
        damage_type->field("Damage")->set(*d, c.damage, none);
        engine::internals(world).deliver_trigger_enter(*hit, *body);
        EXPECT_EQ(hit->health_value, 100 - c.damage);
        EXPECT_FALSE(hit->is_dead);
        EXPECT_EQ(near->is_dead, c.blast);
        EXPECT_EQ(near->current_animation, c.blast ? "blown_away" : "run");
        EXPECT_FALSE(far->is_dead);
        for (auto* s : {hit, near, far}) world.destroy(&s->node());
        frames(1);
    }
}

TEST_F(EnemyControllerTest, ABulletBodyEndedByItsOwnContactStillDealsItsDamage) {
    // A projectile can end itself on the contact before the soldier hears of it: the soldier
    // still reads the damage it carried, not the 50 of a bare bullet.
    const engine::TypeInfo* damage_type = engine::find_type("Damage");
    if (!damage_type) GTEST_SKIP() << "the projectile damage component is not part of this build";
    enemy_controller* s = soldier();
    engine::SceneNode* body = bullet_body();
    engine::NodeScript* d = body->add_script(*damage_type);
    struct NoRefs : engine::RefResolver {
        engine::NodeRef resolve_node(const engine::json&) override { return {}; }
    } none;
    damage_type->field("Damage")->set(*d, 30, none);
    // No frame runs between this and the contact, so the body is marked destroyed but its
    // component can still be read: 100 - 30 = 70.
    world.destroy(body);
    engine::internals(world).deliver_trigger_enter(*s, *body);
    EXPECT_EQ(s->health_value, 70);
}

TEST_F(EnemyControllerTest, FiresOncePerFiringCycleAndEveryFifthAtThePlayer) {
    enemy_controller* s = soldier();
    EXPECT_TRUE(tagged("probe_projectile").empty());  // running: no shots until alarmed
    s->start_shooting();
    // 3 s of a 0.25 s clip is 12 cycles; the bounds of 10 and 13 leave room for the start-up and
    // for frames that do not line up with the clip.
    frames(static_cast<int>(3.0 / kFrame));  // 0.25 s clip: about twelve cycles
    const auto shots = tagged("probe_projectile");
    ASSERT_GE(shots.size(), 10u);
    ASSERT_LE(shots.size(), 13u);
    EXPECT_EQ(s->bullet_count, static_cast<int>(shots.size()));
    const glm::vec3 cam = camera->transform().position();
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const glm::vec3 t = shots[i]->get_script<ProjectileProbe>()->target;
        EXPECT_EQ(shots[i]->transform().position(),
                  s->node().find_child("Muzzle")->transform().position());
        // Shots are counted from one, so indices 4 and 9 are the aimed ones and must hit the
        // recorded position exactly. The others scatter around the camera: whole metres from -2 to
        // 1 sideways, -1.5 to 0.5 in height, and no offset in depth.
        if ((i + 1) % 5 == 0) {
            EXPECT_EQ(t, s->player_pos);
            continue;
        }
        const float dx = t.x - cam.x;
        EXPECT_EQ(dx, std::round(dx));
        EXPECT_GE(dx, -2);
        EXPECT_LE(dx, 1);
        EXPECT_GE(t.y - cam.y, -1.5f);
        EXPECT_LE(t.y - cam.y, 0.5f);
        EXPECT_EQ(t.z, cam.z);
    }
    // It faces the player's recorded position once it stops running.
    const glm::vec3 fwd = s->transform().forward();
    // The soldier stands at z = 20 and the player at z = 0, so facing him means looking along -z;
    // -0.99 allows about 8 degrees of error.
    EXPECT_LT(fwd.z, -0.99f);
}

// Turning and firing are held back separately: a pause stops both, while a golden shot stops only
// the firing.
TEST_F(EnemyControllerTest, HoldsStillWhilePausedAndHoldsFireDuringAGoldenShot) {
    engine::SceneNode* gui_node = world.create_node("Level controller");
    gui_node->set_tag("ingamegui");
    auto* gui = gui_node->add_script<game::InGameGUI>();
    struct Case {
        const char* name;
        int mode;
        bool golden;
        bool turns, fires;
    };
    const Case cases[] = {
        {"paused", 1, false, false, false},
        {"golden shot in flight", 0, true, true, false},
        {"playing", 0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The soldier starts up and is alarmed in mode 0, so the row's own mode affects only the
        // frames that are measured.
        gui->Mode = 0;
        enemy_controller* s = soldier();
        s->start_shooting();
        // Turned a quarter away from the player, so that forward z begins near 0 and a soldier
        // that does not turn fails the -0.99 test.
        s->transform().set_euler({0, 90, 0});
        gui->Mode = c.mode;
        game::golden_effect_controller::is_golden_bullet = c.golden;
        frames(60);
        EXPECT_EQ(s->transform().forward().z < -0.99f, c.turns);
        EXPECT_EQ(s->bullet_count > 0, c.fires);
        // The flag is static and would otherwise hold the fire of later soldiers, in this test and
        // in others.
        game::golden_effect_controller::is_golden_bullet = false;
        world.destroy(&s->node());
        for (auto* shot : tagged("probe_projectile")) world.destroy(shot);
        frames(1);
    }
}

// Placed at height 0, the paratrooper is lifted to 50 and given a landing point at -0.3. At 9 m/s
// he has fallen 36 m after 4 s, leaving 14, and needs about 5.6 s for the whole 50.3 m, so he is
// down at the 6 s check and firing shortly after.
TEST_F(EnemyControllerTest, ParatrooperDropsAndFiresOnLanding) {
    enemy_controller* s = soldier({5, 0, 30}, true);
    EXPECT_FLOAT_EQ(s->transform().position().y, 50);
    EXPECT_EQ(s->target_point, glm::vec3(5, -0.3f, 30));
    s->start_shooting();  // ignored: a paratrooper opens fire by itself
    EXPECT_TRUE(s->is_running);
    frames(static_cast<int>(4.0 / kFrame));
    // The wide tolerance is needed because he moves in jumps of five frames' worth of fall.
    EXPECT_NEAR(s->transform().position().y, 14.0f, 0.8f);  // 9 m/s, on every fifth frame
    frames(static_cast<int>(2.0 / kFrame));
    EXPECT_NEAR(s->transform().position().y, -0.3f, 0.2f);
    frames(static_cast<int>(0.6 / kFrame));
    EXPECT_FALSE(s->is_running);
    EXPECT_EQ(s->current_animation, "fire");
    frames(30);
    EXPECT_FALSE(tagged("probe_projectile").empty());
}

TEST_F(EnemyControllerTest, MissingClipWarnsAndTheSoldierNeverFires) {
    engine::LoadError error;
    engine::ParsedScene placed = *engine::find_template("test_soldier", error);
    // Slots 5 and 7 name clips that do not exist, and each must be reported with its index.
    // Bullets depend on the firing clip, so a soldier without it stays at zero shots even when
    // alarmed.
    placed.nodes[0].components[0].fields["animations"] =
        engine::json::array({"idle", "", "", "", "death", "shoot_typo", "blown_away", "sprint"});
    auto roots = engine::instantiate_scene(world, placed, nullptr, error);
    ASSERT_TRUE(roots);
    frames(1);
    auto* s = roots->front()->get_script<enemy_controller>();
    EXPECT_TRUE(logged("enemy_controller on Soldier: animations[5]: names clip 'shoot_typo'"));
    EXPECT_TRUE(logged("animations[7]: names clip 'sprint'"));
    s->start_shooting();
    frames(60);
    EXPECT_EQ(s->bullet_count, 0);
    EXPECT_TRUE(tagged("probe_projectile").empty());
}

TEST_F(EnemyControllerTest, MissingTemplateWarnsAndTheSoldierStillFights) {
    // The missing template is reported twice: by the loader during this call, before any frame,
    // and by the controller once its first frame has run. Both count as warnings, hence the zero
    // errors at the end.
    engine::SceneNode* s = engine::instantiate(engine::TemplateRef{"soldier_without_blood"});
    ASSERT_TRUE(s);
    EXPECT_TRUE(
        logged("soldier_without_blood.json: node 'soldier': field 'blood': no template named "
               "'no_such_blood'"));
    frames(1);
    EXPECT_TRUE(logged("enemy_controller on Soldier: blood: names templates/no_such_blood.json"));
    auto* c = s->get_script<enemy_controller>();
    c->damage_is(30);
    EXPECT_EQ(c->health_value, 70);
    EXPECT_TRUE(tagged("probe_blood").empty());
    EXPECT_EQ(errors(), 0u);
}

}  // namespace
}  // namespace test
