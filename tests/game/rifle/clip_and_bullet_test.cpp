// The magazine display and the player's physical bullet.
#include <gmock/gmock.h>

#include "engine/physics/components.h"
#include "game/core/names.h"
#include "game/progress/game_data.h"
#include "game/rifle/clip_size_manager.h"
#include "game/rifle/player_bullet_mover.h"
#include "tests/game/rifle/rifle_fixture.h"

namespace test {
namespace {

class ClipTest : public RifleTest {
  protected:
    // A display of `icons` icons for a magazine of `size`, after its first frame.
    game::clip_size_manager* display(int size, int icons) {
        game::game_data::Instance()->ist_clip_size = size;
        auto* n = world.create_node("Clip");
        auto* clip = n->add_script<game::clip_size_manager>();
        for (int i = 0; i < icons; ++i)
            clip->bullets.push_back(world.create_node("icon " + std::to_string(i), n));
        effect = world.create_node("fired", n);
        effect->set_active(false);
        clip->fired_bullet_anim = effect;
        steps(1);
        return clip;
    }
    std::string shown(const game::clip_size_manager* clip) const {
        std::string s;
        for (const auto& icon : clip->bullets) s += icon->active_self() ? '1' : '0';
        return s;
    }
    engine::SceneNode* effect = nullptr;
};

TEST_F(ClipTest, IconsFollowTheMagazine) {
    auto* clip = display(3, 4);
    EXPECT_EQ(clip->last_time_bullets, 3);
    EXPECT_EQ(shown(clip), "1111");  // entry 0 is never switched
    EXPECT_FALSE(effect->active_self());

    clip->set_bullet_active(2);  // a shot
    EXPECT_EQ(shown(clip), "1110");
    EXPECT_TRUE(effect->active_self());

    effect->set_active(false);   // its own script hides it
    clip->set_bullet_active(3);  // the bolt cycle refills
    EXPECT_EQ(shown(clip), "1111");
    EXPECT_FALSE(effect->active_self());
}

TEST_F(ClipTest, OneCartridgeMagazinePlaysTheEffectEveryShot) {
    auto* clip = display(1, 2);
    for (int shot = 0; shot < 2; ++shot) {
        clip->set_bullet_active(0);
        EXPECT_EQ(shown(clip), "10");
        EXPECT_TRUE(effect->active_self());
        effect->set_active(false);
        clip->set_bullet_active(1);
    }
}

TEST_F(ClipTest, QuietReportToANodeWithoutDisplayLogsNothing) {
    auto* bare = world.create_node("not a display");
    engine::world().send(bare, game::msg::set_bullet_active, 2, engine::SendMode::Quiet);
    EXPECT_EQ(errors(), 0u);
}

class BulletTest : public RifleTest {
  protected:
    engine::SceneNode* bullet(glm::vec3 target) {
        auto* n = world.create_node("Bullet");
        n->set_tag(game::tags::Bullet);
        n->add_script<engine::SphereCollider>()->isTrigger = true;
        n->add_script<engine::Rigidbody>()->isKinematic = true;
        n->add_script<game::player_bullet_mover>()->target = target;
        return n;
    }
};

TEST_F(BulletTest, LivesUntilItArrivesOrForTwoSeconds) {
    struct Case {
        glm::vec3 target;
        int alive_after_steps;  // 0.02 s each
    };
    // At 200 units a second: (0, 0, 0) is never aimed; 20 units take 0.1 s; 1000 never arrive.
    for (const Case& c : {Case{{0, 0, 0}, 0}, Case{{0, 0, 20}, 5}, Case{{0, 0, 1000}, 100}}) {
        SCOPED_TRACE(c.target.z);
        engine::NodeRef b = bullet(c.target);
        int alive = 0;
        while (b && alive < 200) {
            steps(1);
            if (b) ++alive;
        }
        EXPECT_NEAR(alive, c.alive_after_steps, 1);
    }
}

TEST_F(BulletTest, EndsOnArrivalThoughItsWorldPositionMissesTheTargetByARoundingStep) {
    // Under a turned parent the bullet's world position passes through a transform each way
    // and comes back a rounding step off the target point: it still ends on arrival.
    auto* holder = world.create_node("Holder");
    holder->transform().set_position({0.1f, 0.2f, 0.3f});
    holder->transform().set_euler({13, 33, 7});
    const glm::vec3 target{3.7f, 1.3f, 17.9f};
    auto* probe = world.create_node("Probe", holder);
    probe->transform().set_position(target);
    ASSERT_NE(probe->transform().position(), target) << "the fixture shows no rounding";
    engine::NodeRef b = bullet(target);
    b->set_parent(holder, false);
    int alive = 0;
    while (b && alive < 200) {
        steps(1);
        if (b) ++alive;
    }
    EXPECT_LE(alive, 7);  // 18 units at 200 a second
}

TEST_F(BulletTest, HurtsTheFirstEnemyVolumeOnly) {
    auto* wall = world.create_node("Wall");
    // Thick enough that a bullet moving 4 units a step cannot skip them.
    wall->transform().set_position({0, 0, 4});
    wall->add_script<engine::BoxCollider>()->size = {4, 4, 2};
    wall->add_script<RifleRecorder>();
    auto* enemy = world.create_node("Enemy volume");
    enemy->set_tag(game::tags::Enemy);
    enemy->transform().set_position({0, 0, 12});
    enemy->add_script<engine::BoxCollider>()->size = {4, 4, 2};
    enemy->add_script<RifleRecorder>();
    auto* beyond = world.create_node("Enemy volume behind");
    beyond->set_tag(game::tags::Enemy);
    beyond->transform().set_position({0, 0, 20});
    beyond->add_script<engine::BoxCollider>()->size = {4, 4, 2};
    beyond->add_script<RifleRecorder>();
    engine::NodeRef b = bullet({0, 0, 30});
    steps(20);
    EXPECT_FALSE(b);
    EXPECT_EQ(heard(), std::vector<std::string>{"damage 2"});
}

TEST_F(BulletTest, ReachesAVolumeThinnerThanOneFrameOfFlight) {
    auto* enemy = world.create_node("Soldier-thin volume");
    enemy->set_tag(game::tags::Enemy);
    enemy->transform().set_position({0, 0, 31.5f});  // between two frames' positions
    enemy->add_script<engine::BoxCollider>()->size = {0.5f, 1.5f, 0.3f};
    enemy->add_script<RifleRecorder>();
    engine::NodeRef b = bullet({0, 0, 100});
    frames(30);  // 3.3 units a frame
    EXPECT_FALSE(b);
    EXPECT_EQ(heard(), std::vector<std::string>{"damage 2"});
}

}  // namespace
}  // namespace test
