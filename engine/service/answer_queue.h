#pragma once
// Outside services: the store, and with their own issues ads, HTTP, analytics, share and
// links; reachability. Each follows one shape, so a new one copies an old one:
//   - engine/service/<name>.h declares one small interface, a Null<Name> form of it that
//     logs once and otherwise does nothing, and the short form engine::service::<name>(),
//     which answers the current World's provided object, else a null form made on first use.
//   - A request returns at once. Its answer reaches the caller later, through the World's
//     answer queue below, drained at the end of a frame: never from inside the request, so a
//     script never sees its own state change under it.
//   - The stand-ins that behave like the real service live in platform/ and include no game
//     header; app/ provides them to the World (world.services().provide<Store>(...)), tests
//     provide their own fakes the same way.
//   - A game script on the services node keeps the scene's messages and applies the answers.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"

namespace engine {
class World;
}

namespace engine::service {

class AnswerQueue : public EngineSystem {
  public:
    using Answer = std::function<void()>;

    // Joins the World's frame, so whoever posts is answered without more wiring.
    explicit AnswerQueue(World& world);
    ~AnswerQueue() override;
    AnswerQueue(const AnswerQueue&) = delete;
    AnswerQueue& operator=(const AnswerQueue&) = delete;

    // Runs `answer` at the next drain.
    void post(Answer answer) { post_after(0, std::move(answer)); }
    // Runs `answer` at the first drain whose real time has reached now plus `seconds` (real
    // time, so a paused game still hears from a store).
    void post_after(double seconds, Answer answer);
    size_t pending() const { return queue_.size(); }
    // Runs the answers that are due, in order of due time, then of posting. Answers posted
    // while draining wait for the next drain.
    void drain();

    void frame_end() override { drain(); }

  private:
    struct Entry {
        double due;
        uint64_t seq;
        Answer answer;
    };
    World& world_;
    std::vector<Entry> queue_;
    uint64_t next_seq_ = 0;
};

// The current World's queue.
AnswerQueue& answers();

// A token a service hands to the answers it posts, so an answer that outlives its service
// (replaced in its slot, or gone with a test's World) is dropped instead of run.
class Lifetime {
  public:
    std::weak_ptr<void> token() const { return alive_; }

  private:
    std::shared_ptr<void> alive_ = std::make_shared<int>(0);
};

}  // namespace engine::service
