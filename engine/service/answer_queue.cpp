/*
 * Holds callbacks until their due time and runs them at the World's frame end. Constructor and
 * destructor join and leave the World's systems, so the World must outlive the queue.
 */
#include "engine/service/answer_queue.h"

#include <algorithm>

#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"

namespace engine::service {

AnswerQueue::AnswerQueue(World& world) : world_(world) {
    internals(world_).add_system(this);
}

AnswerQueue::~AnswerQueue() {
    internals(world_).remove_system(this);
}

void AnswerQueue::post_after(double seconds, Answer answer) {
    queue_.push_back(
        {world_.time().real_time() + std::max(0.0, seconds), next_seq_++, std::move(answer)});
}

void AnswerQueue::drain() {
    const double now = world_.time().real_time();
    std::vector<Entry> due;
    // Due entries leave the queue before any runs, since an answer may post and so reallocate
    // queue_.
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    // An answer posted at 10.0 with a 0.5 second delay is due at 10.5 and runs after one posted at
    // 10.2 with none.
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (Entry& e : due) e.answer();
}

AnswerQueue& answers() {
    return World::current().services().get<AnswerQueue>();
}

}  // namespace engine::service
