// Targets, ring boards, the score popup and the star row of a level button.
#include <gmock/gmock.h>

#include "engine/anim/animation.h"
#include "game/level/on_enable_anim.h"
#include "game/level/star_activator.h"
#include "game/level/target_controller.h"
#include "tests/game/level/level_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace test {

TEST_F(LevelTest, HitTargetScoresLeavesItsEffectAndGoes) {
    struct Case {
        int worth;
        bool smash;
    };
    for (const Case& c : {Case{8, true}, Case{9, false}}) {
        SCOPED_TRACE(c.worth);
        start_level(1);
        gui()->total_score_req = 1000;
        gui()->bullet_remaining = 100;
        auto* bottle = node("Env/Bottle");
        auto* target = bottle->get_script<game::target_controller>();
        const engine::NodeRef bottle_ref = bottle->ref();
        const glm::vec3 where = bottle->transform().position();
        target->score_made = c.worth;
        engine::json points;
        ASSERT_TRUE(world.call(target, "bullet_hit_at", glm::vec3(0), &points));
        EXPECT_EQ(points, c.worth);
        voice().clear();
        world.send(bottle, "bullet_hit_score", c.worth);
        EXPECT_EQ(gui()->current_score, c.worth);
        EXPECT_EQ(voice(), c.smash ? std::vector<std::string>{"play_bottle_smash"}
                                   : std::vector<std::string>{});
        auto* effect = world.find_path("Explosion");
        ASSERT_TRUE(effect);
        EXPECT_NEAR(glm::distance(effect->transform().position(), where), 0, 1e-4);
        frames(1);
        EXPECT_EQ(world.find_all_with_tag("shooting_target").size(), 1u);
        EXPECT_EQ(bottle_ref.get(), nullptr);  // removed, and its script with it
    }
}

TEST_F(LevelTest, BoardMarksItsCentreAsHead) {
    load_level(1);
    EXPECT_EQ(node("Env/Board/Centre")->tag(), "head");
    EXPECT_EQ(world.find_with_tag("head"), node("Env/Board/Centre"));
}

TEST_F(LevelTest, PopupTextsAndTheMissClipsOwnWait) {
    start_level(1);
    gui()->total_score_req = 1000;
    gui()->bullet_remaining = 100;
    struct Case {
        int points;
        const char* shown;
    };
    for (const Case& c : {Case{11, "BullsEye"}, Case{10, "+10 points"}, Case{3, "+3 points"}}) {
        gui()->add_score(c.points);
        EXPECT_EQ(text("Popup"), c.shown);
    }
    // The popup hides when the clip shown first has run (1 s)...
    seconds(1.05);
    EXPECT_FALSE(active("Popup"));

    // ...but a miss restarts it with "new_missed" (2 s), even while a shorter wait runs.
    gui()->add_score(9);
    seconds(0.5);
    gui()->add_score(0);
    EXPECT_EQ(text("Popup"), "You have Missed");
    auto* anim = node("Popup")->get_script<engine::Animation>();
    EXPECT_TRUE(anim->is_playing("new_missed"));
    seconds(1.5);
    EXPECT_TRUE(active("Popup"));  // the first clip's wait was stopped by name
    seconds(0.55);
    EXPECT_FALSE(active("Popup"));
}

TEST_F(LevelTest, PopupWithoutWorldTextIgnoresTheText) {
    auto* n = world.create_node("bare");
    n->set_active(false);
    auto* popup = n->add_script<game::on_enable_anim>();
    n->set_active(true);
    popup->set_text(5);  // nothing to write on; no crash, no log
    EXPECT_EQ(errors(), 0u);
    frames(1);
    EXPECT_FALSE(n->active_self());  // no clip: it hides at once
}

TEST_F(LevelTest, StarRowShowsTheFirstStars) {
    auto* button = world.create_node("button");
    auto* row = button->add_script<game::star_activator>();
    for (int i = 0; i < 3; ++i) row->stars.push_back(world.create_node("star", button));
    struct Case {
        int count;
        std::vector<bool> shown;
    };
    for (const Case& c : {Case{0, {false, false, false}}, Case{2, {true, true, false}},
                          Case{5, {true, true, true}}}) {
        world.send(button, "activate_stars", c.count, engine::SendMode::Quiet);
        std::vector<bool> shown;
        for (auto& s : row->stars) shown.push_back(s->active_self());
        EXPECT_EQ(shown, c.shown) << c.count;
    }
    // A button without the row ignores the quiet message.
    EXPECT_FALSE(
        world.send(world.create_node("plain"), "activate_stars", 2, engine::SendMode::Quiet));
    EXPECT_EQ(errors(), 0u);
}

}  // namespace test
