/*
 * Records on a task's promise when its wait began, for World::run_tasks to compare with the clock,
 * and logs an exception that escapes a routine, so the task ends without throwing into the World.
 */
#include "engine/core/task.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log_error(std::string("step task stopped by an exception: ") + e.what());
    } catch (...) {
        log_error("step task stopped by an exception");
    }
}

void WaitSeconds::await_suspend(Task::Handle h) const noexcept {
    auto& p = h.promise();
    const Time& t = World::current().time();
    p.wait = Task::promise_type::Wait::Seconds;
    p.wait_start = t.time();
    p.wait_seconds = seconds;
    // Because of the frame number, even a wait of 0 seconds lasts until a later frame.
    p.wait_frame = t.frame_count();
}

void NextFrame::await_suspend(Task::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Task::promise_type::Wait::Frame;
    p.wait_frame = World::current().time().frame_count();
}

}  // namespace engine
