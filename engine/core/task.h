#pragma once
// Step tasks: routines that run across frames as C++20 coroutines. A routine is a member
// function returning Task; inside it, `co_await wait_seconds(s)` waits s seconds of game
// time and `co_await next_frame()` waits one frame. The world resumes tasks in step 4 of
// the frame; a task ends with its script's node being disabled or destroyed.
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/coroutine.h"

namespace engine {

using TaskId = uint64_t;

class Task {
  public:
    struct promise_type {
        enum class Wait : uint8_t { None, Frame, Seconds };
        Wait wait = Wait::None;
        double wait_start = 0;  // game time when the wait began
        double wait_seconds = 0;
        uint64_t wait_frame = 0;  // frame number when the wait began

        Task get_return_object() {
            return Task(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(double s) {
    return WaitSeconds{s};
}
inline NextFrame next_frame() {
    return NextFrame{};
}

}  // namespace engine
