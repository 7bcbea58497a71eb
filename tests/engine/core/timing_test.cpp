/*
 * Checks what game time does to delayed calls, step tasks and physics steps. Each test drives the
 * world frame by frame at 60 per second, changes the time scale or the active state between
 * frames, and reads the result from the probe's journal, the task count or a counter. A time scale
 * of zero stops game seconds but not frames, and several tests depend on that difference.
 */
#include <gmock/gmock.h>

#include "engine/core/world_internal.h"
#include "tests/engine/core/world_fixture.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace test {

TEST_F(WorldTest, DelayedCallScheduledBeforePauseRunsOnlyAfterResume) {
    auto* p = probe(world.create_node("n"), "a");
    frames(1);
    p->invoke("ping", 0.3);
    frames(6);  // 0.1 s of play
    world.time().set_time_scale(0);
    frames(600);  // ten real seconds of pause
    take();
    world.time().set_time_scale(1);
    // Before and after the pause 6 + 11 = 17 frames have played, 0.283 s, just short of the 0.3 s
    // delay.
    frames(11);  // 0.183 s more: 0.283 in total
    EXPECT_THAT(take(), ::testing::Not(Contains("a:ping")));
    // The 18th played frame reaches 0.3 s; the second frame is a margin for rounding.
    frames(2);
    EXPECT_THAT(take(), Contains("a:ping"));
}

TEST_F(WorldTest, DelayedCallsSurviveDisablingAndEndWithDestruction) {
    auto* n = world.create_node("n");
    auto* p = probe(n, "a");
    p->invoke("ping", 0.1);
    // The call is due after six frames, all of them with the node inactive, and must still arrive.
    n->set_active(false);
    frames(10);
    EXPECT_THAT(take(), Contains("a:ping"));
    auto* q = probe(world.create_node("m"), "b");
    q->invoke("ping", 0.1);
    world.destroy(&q->node());
    frames(10);
    EXPECT_THAT(take(), ::testing::Not(Contains("b:ping")));
    // The pending call is dropped without an error when its script is gone.
    EXPECT_EQ(errors(), 0u);
}

TEST_F(WorldTest, StepTaskWaitsGameSecondsAndFrames) {
    auto* p = probe(world.create_node("n"), "a");
    frames(1);
    take();
    p->start_task("waiter");
    EXPECT_THAT(take(), ElementsAre("a:wait begins"));  // runs at once up to its first wait
    world.time().set_time_scale(0);
    // A hundred frames at scale zero still run on_update but add nothing to the 0.3 s wait.
    frames(100);
    EXPECT_THAT(take(), Contains("a:update"));
    world.time().set_time_scale(1);
    frames(18);  // 0.3 s
    // Kept in a variable because take empties the journal and two checks need the same notes.
    auto j = take();
    EXPECT_THAT(j, Contains("a:waited 0.3"));
    // The one-frame wait starts in the frame that ends the timed wait, so it cannot finish in that
    // frame too.
    EXPECT_THAT(j, ::testing::Not(Contains("a:one frame later")));
    frames(1);
    EXPECT_THAT(take(), Contains("a:one frame later"));
}

TEST_F(WorldTest, OneFrameWaitPassesWhileTimeIsFrozen) {
    auto* p = probe(world.create_node("n"), "a");
    world.time().set_time_scale(0);
    frames(1);
    take();
    p->start_task(&Probe::frames, 3);
    // Frame 0 was noted when the task started, so these two frames bring notes 1 and 2.
    frames(1);
    frames(1);
    auto j = take();
    EXPECT_THAT(j, Contains("a:frame 2"));
}

TEST_F(WorldTest, StoppingByNameEndsTasksStartedFromARoutineValue) {
    auto* p = probe(world.create_node("n"), "a");
    p->start_task(&Probe::frames, 100);
    p->start_task(&Probe::frames, 100);
    p->start_task("waiter");
    EXPECT_EQ(world.task_count(), 3u);
    // One name ends both tasks, though they were started through a method pointer; the registered
    // name links the two. Only the waiter remains.
    p->stop_task("frames");
    EXPECT_EQ(world.task_count(), 1u);
    take();
    frames(2);
    EXPECT_THAT(take(), ::testing::Not(Contains("a:frame 1")));
}

TEST_F(WorldTest, StartTaskByNameOnAnInactiveScriptStartsNothing) {
    auto* running = probe(world.create_node("live"), "a");
    EXPECT_NE(running->start_task("waiter"), 0u);  // the id a wrong answer would repeat
    auto* disabled = probe(world.create_node("off"), "b");
    disabled->set_enabled(false);
    auto* under_inactive = probe(world.create_node("hidden"), "c");
    under_inactive->node().set_active(false);
    take();
    for (Probe* p : {disabled, under_inactive}) {
        SCOPED_TRACE(p->label);
        // An id of 0 means that no task was started.
        EXPECT_EQ(p->start_task("waiter"), 0u);
    }
    EXPECT_EQ(world.task_count(), 1u);
    EXPECT_THAT(take(), ::testing::Not(Contains(::testing::HasSubstr("wait begins"))));
}

TEST_F(WorldTest, TasksEndWhenTheirNodeIsDisabledOrDestroyed) {
    auto* n = world.create_node("n");
    auto* p = probe(n, "a");
    p->start_task(&Probe::frames, 100);
    n->set_active(false);
    // Checked without stepping a frame: disabling ends tasks at once, unlike delayed calls, which
    // carry on.
    EXPECT_EQ(world.task_count(), 0u);
    n->set_active(true);
    p->start_task(&Probe::frames, 100);
    world.destroy(n);
    frames(1);
    EXPECT_EQ(world.task_count(), 0u);
}

TEST_F(WorldTest, PhysicsStepsFollowGameTimeAndStopAtScaleZero) {
    struct Counter : engine::EngineSystem {
        int steps = 0;
        void physics_step(double) override { ++steps; }
    } counter;
    engine::internals(world).add_system(&counter);
    frames(60);
    // 60 frames are one second, and 50 steps in it make a step 0.02 s long.
    EXPECT_EQ(counter.steps, 50);
    world.time().set_time_scale(0);
    frames(60);
    EXPECT_EQ(counter.steps, 50);
    world.time().set_time_scale(1);
    world.step_frame(2.0);  // a stall: capped at a third of a second of steps
    // A third of a second holds 16 whole steps of 0.02 s, so the count goes from 50 to 66 and not
    // up by 100.
    EXPECT_EQ(counter.steps, 66);
    // The counter is a local and dies before the fixture's world, which would otherwise keep a
    // pointer to it.
    engine::internals(world).remove_system(&counter);
}

}  // namespace test
