#pragma once
// Keeps a window from drawing faster than it can show: it follows the display's vertical sync
// when that really holds frames back, and otherwise sleeps out each frame's slot at a cap.
#include <array>
#include <chrono>
#include <cstddef>

namespace engine::window {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kFollowDisplay = -1;
    static constexpr int kFallbackFps = 60;

    // cap_fps: kFollowDisplay trusts vsync while frames arrive no faster than the display
    // refreshes, else caps at kFallbackFps; 0 never waits; N caps at N frames per second.
    FramePacer(int cap_fps, bool vsync_on, double refresh_hz);

    // Once per frame, after the swap: waits out what is left of the frame's slot.
    void end_frame();
    // Instead of end_frame when the frame drew nothing and swapped nothing (a still screen).
    void end_still_frame();
    // The frame rate being held, or 0 while the display (or nothing) paces.
    double cap() const { return cap_fps_; }

  private:
    void watch_display(Clock::duration since_last);
    void wait_slot(Clock::time_point now, double fps);

    double cap_fps_ = 0;
    bool following_display_ = false;
    Clock::duration display_period_{};
    Clock::time_point last_{}, deadline_{};
    bool started_ = false;
    // Recent frame intervals while following the display: vsync that does not block shows
    // up as frames shorter than the display's period.
    std::array<Clock::duration, 15> recent_{};
    size_t recent_count_ = 0;
};

}  // namespace engine::window
