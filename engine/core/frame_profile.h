#pragma once
// Where a World's frames spend their wall time, by frame phase, for benchmarks and tools.
// The World reads the clock only while a profile is set (WorldInternals::set_frame_profile);
// without one a frame makes no timing call. A profile only reads the clock: it changes
// nothing a frame does, so a profiled run plays exactly as an unprofiled one.
#include <chrono>
#include <cstdint>

namespace engine {

class NodeScript;

struct FrameProfile {
    enum Phase : int {
        kInput,         // systems' input step: input and widget touch routing
        kPhysicsHooks,  // scripts' physics-step hooks
        kPhysicsStep,   // the systems' physics steps, with their enter events
        kUpdates,       // every-frame hooks (split by group in `updates`)
        kTasks,         // step tasks and delayed calls
        kLate,          // systems' late step
        kEnd,           // removals, scene changes and systems' end step
        kPhases
    };
    static constexpr int kGroups = 4;

    // Which of the kGroups groups a script's every-frame hooks count to; null puts them all
    // in group 0. Called before the script's hooks, once a frame per script, and only while
    // profiling.
    int (*group_of)(const NodeScript&) = nullptr;

    double seconds[kPhases]{};
    double update_seconds[kGroups]{};
    uint64_t frames = 0;

    void clear() {
        for (double& s : seconds) s = 0;
        for (double& s : update_seconds) s = 0;
        frames = 0;
    }
    double total() const {
        double t = 0;
        for (double s : seconds) t += s;
        return t;
    }

    // The World's side: each lap books the time since the previous one.
    void begin_frame() {
        ++frames;
        last_ = Clock::now();
    }
    void lap(Phase phase) { seconds[phase] += since_last(); }
    void lap_update(int group) {
        const double s = since_last();
        seconds[kUpdates] += s;
        update_seconds[group >= 0 && group < kGroups ? group : 0] += s;
    }

  private:
    using Clock = std::chrono::steady_clock;
    double since_last() {
        const Clock::time_point now = Clock::now();
        const double s = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return s;
    }
    Clock::time_point last_{};
};

}  // namespace engine
