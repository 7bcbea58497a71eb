// Answers of outside services: never inside the request, at the end of a frame, in order of
// due real time (a paused game still hears), and dropped once their service has gone.
#include "engine/service/answer_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/services.h"
#include "engine/service/reachability.h"
#include "engine/service/store.h"
#include "tests/engine/core/world_fixture.h"

namespace test {

class AnswerQueueTest : public WorldTest {
  protected:
    std::vector<std::string> heard;
};

TEST_F(AnswerQueueTest, AnswersArriveAtTheEndOfAFrameInDueOrder) {
    auto& q = engine::service::answers();
    world.time().set_time_scale(0);  // real time still runs
    q.post_after(0.05, [&] { heard.push_back("late"); });
    q.post_after(0.02, [&] { heard.push_back("soon"); });
    q.post([&] {
        heard.push_back("now");
        engine::service::answers().post([&] { heard.push_back("posted while draining"); });
    });
    EXPECT_TRUE(heard.empty());
    frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"now"});
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"now", "posted while draining", "soon"}));
    frames(2);
    EXPECT_EQ(heard.back(), "late");
    EXPECT_EQ(q.pending(), 0u);
}

TEST_F(AnswerQueueTest, NullFormsSayOnceThatTheServiceIsMissing) {
    std::vector<engine::service::PurchaseResult> results;
    engine::service::store().listen([&](const auto& a) { results.push_back(a.result); });
    engine::service::store().buy("a");
    engine::service::store().buy("b");
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(engine::service::reachability().online());
    EXPECT_FALSE(engine::service::reachability().online());
    frames(1);
    EXPECT_EQ(results, std::vector<engine::service::PurchaseResult>(
                           2, engine::service::PurchaseResult::Failed));
    EXPECT_EQ(engine::log_lines().size(), 2u) << "one line per missing service";

    // A store replaced while its answers wait: they are dropped, not run on the gone one.
    engine::service::store().buy("c");
    world.services().discard<engine::service::Store>();
    frames(1);
    EXPECT_EQ(results.size(), 2u);
}

}  // namespace test
