/*
 * Collects raw touch, key and wheel events and turns them into the state of one frame. The push
 * methods only queue; frame_input then ages last frame's touches, folds the queued events in by
 * order of arrival and empties those queues. Code that asks about touches or keys therefore sees a
 * state that changes once per frame.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine {

void Input::push_touch(int id, TouchPhase phase, glm::vec2 position) {
    pending_.push_back({id, phase, position});
}

void Input::push_key(const std::string& key, bool down) {
    pending_keys_.emplace_back(key, down);
}

void Input::frame_input() {
    // Touches that ended last frame are gone; the others stand still unless moved.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended ||
                                             t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = glm::vec2(0);
    }
    for (const auto& p : pending_) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.id == p.id; });
        if (it == touches_.end()) {
            if (p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled) continue;
            // An unknown finger starts as Began whatever phase its first event carries; a lone end
            // was dropped above.
            touches_.push_back({p.id, p.position, glm::vec2(0), TouchPhase::Began});
            continue;
        }
        // Several events of one finger within a frame fold into one: a began stays began.
        it->delta += p.position - it->position;
        // Set after the delta, which is measured from the old position: moves from 10 to 13 to 18
        // add 3 and 5 to give 8.
        it->position = p.position;
        if (it->phase == TouchPhase::Began && p.phase != TouchPhase::Ended) continue;
        it->phase = p.phase == TouchPhase::Stationary && it->delta != glm::vec2(0)
                        ? TouchPhase::Moved
                        : p.phase;
    }
    pending_.clear();
    pressed_.clear();
    released_.clear();
    // A key that goes down and up within one frame ends up in both pressed_ and released_, but not
    // in held_.
    for (const auto& [k, down] : pending_keys_) {
        if (down) {
            // A repeated down of a held key inserts nothing, so it does not count as pressed
            // again.
            if (held_.insert(k).second) pressed_.insert(k);
        } else if (held_.erase(k)) {
            released_.insert(k);
        }
    }
    pending_keys_.clear();
    wheel_ = pending_wheel_;
    pending_wheel_ = 0;
}

Input& input() {
    return World::current().services().get<Input>();
}

}  // namespace engine
