#include "engine/window/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace engine::window {

FramePacer::FramePacer(int cap_fps, bool vsync_on, double refresh_hz) {
    if (cap_fps > 0) {
        cap_fps_ = cap_fps;
    } else if (cap_fps == kFollowDisplay) {
        following_display_ = vsync_on;
        cap_fps_ = vsync_on ? 0 : kFallbackFps;
        const double hz = refresh_hz > 0 ? refresh_hz : kFallbackFps;
        display_period_ =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
    }
}

void FramePacer::watch_display(Clock::duration since_last) {
    recent_[recent_count_++ % recent_.size()] = since_last;
    if (recent_count_ < recent_.size()) return;
    auto sorted = recent_;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    // A blocking swap never lets a frame through in much less than a refresh period.
    if (sorted[sorted.size() / 2] * 4 < display_period_ * 3) {
        following_display_ = false;
        cap_fps_ = kFallbackFps;
    }
}

void FramePacer::end_frame() {
    const Clock::time_point now = Clock::now();
    if (!started_) {
        started_ = true;
        last_ = deadline_ = now;
        return;
    }
    if (following_display_) watch_display(now - last_);
    last_ = now;
    wait_slot(now, cap_fps_);
}

void FramePacer::end_still_frame() {
    const Clock::time_point now = Clock::now();
    if (!started_) {
        started_ = true;
        last_ = deadline_ = now;
        return;
    }
    last_ = now;
    // Nothing was swapped, so the display held nothing back: wait as long as it would have.
    const double fps =
        cap_fps_ > 0
            ? cap_fps_
            : (following_display_ ? 1.0 / std::chrono::duration<double>(display_period_).count()
                                  : 0.0);
    wait_slot(now, fps);
}

void FramePacer::wait_slot(Clock::time_point now, double fps) {
    if (fps <= 0) return;
    const auto slot =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // Deadlines on a fixed grid keep the average rate exact; after a stall the grid restarts
    // instead of rushing frames to catch up.
    deadline_ += slot;
    if (deadline_ <= now) {
        deadline_ = now;
        return;
    }
    std::this_thread::sleep_until(deadline_);
    last_ = Clock::now();
}

}  // namespace engine::window
