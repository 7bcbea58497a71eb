#pragma once
// Game time (scaled), real time (unscaled) and the frame counter.
#include <cstdint>

namespace engine {

class Time {
  public:
    static constexpr double kFixedStep = 0.02;  // seconds of game time per physics step

    double time() const { return time_; }  // game time
    double delta_time() const { return in_physics_ ? kFixedStep : delta_; }
    double real_time() const { return real_time_; }  // unscaled, since start
    double real_delta() const { return real_delta_; }
    uint64_t frame_count() const { return frame_; }
    float time_scale() const { return scale_; }
    // Takes effect from the next frame: the frame under way keeps its duration.
    void set_time_scale(float scale) { scale_ = scale < 0 ? 0 : scale; }

  private:
    friend class World;
    double time_ = 0, delta_ = 0, real_time_ = 0, real_delta_ = 0;
    double physics_time_ = 0;
    float scale_ = 1;
    uint64_t frame_ = 0;
    bool in_physics_ = false;
};

}  // namespace engine
