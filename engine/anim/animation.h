#pragma once
// Animation: named clips played on a node. A clip has a length, a wrap mode, a playback
// speed, optional keyframes (local position, Euler angles or scale of the node itself or of
// a descendant by path, interpolated linearly) and optional events (a quiet named message to
// the node when the clip's time passes the event's, while it plays forward).
//
// Scene-file form of the `clips` field:
//   [{"name": "Bolt", "length": 1.2, "wrap": "Once", "speed": 1,
//     "keys": [{"time": 0, "path": "bolt/handle", "position": [0, 0, 0], "euler": [0, 0, 0]},
//              {"time": 0.6, "path": "bolt/handle", "position": [0, 0, -0.1]}],
//     "events": [{"time": 0.4, "method": "eject_shell", "arg": 1}]}]
// "wrap" is Once, Loop, PingPong or ClampForever (default Once); "length" defaults to the
// last key or event time (1 s with neither); a key sets any of position, euler and scale.
//
// Time runs with game time (scaled): nothing moves at time scale 0. Several clips play at
// once only while cross-fading; their poses are blended by weight.
//
// A Once clip that reaches its end stops and keeps reading its end (normalized time 1) until
// it is played or stopped again; stop() rewinds. play() and cross_fade() continue a clip that
// is playing and start one that is not from its beginning. A ClampForever clip holds its last
// pose and stays playing.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/node.h"
#include "engine/core/script.h"
#include "engine/core/value.h"

namespace engine {

enum class WrapMode { Once, Loop, PingPong, ClampForever };

const char* wrap_mode_name(WrapMode mode);
std::optional<WrapMode> wrap_mode_from_name(const std::string& name);

struct AnimationKey {
    float time = 0;
    std::string path;  // descendant by "a/b" names; empty for the animated node itself
    std::optional<glm::vec3> position, euler, scale;
};

struct AnimationEvent {
    float time = 0;
    std::string method;
    Value arg;
};

struct AnimationClip {
    std::string name;
    float length = 1;
    WrapMode wrap = WrapMode::Once;
    float speed = 1;
    std::vector<AnimationKey> keys;
    std::vector<AnimationEvent> events;

    // Keys regrouped for sampling, one track per path, each channel sorted by time. Built by
    // prepare(); the scene-file reader and Animation::add_clip call it.
    struct Track {
        std::string path;
        std::vector<std::pair<float, glm::vec3>> position, euler, scale;
        // Unique to one prepare() of one clip: an animation's cached target for this track
        // stays valid while the serial matches (copies of a clip share it, and their paths).
        uint64_t serial = 0;
    };
    std::vector<Track> tracks;
    void prepare();
};

template <>
struct FieldCodec<AnimationClip> {
    static json to_json(const AnimationClip& c);
    static void from_json(const json& j, AnimationClip& out, RefResolver& r);
};

class Animation : public NodeScript {
    ENGINE_SCRIPT(Animation)
  public:
    std::vector<AnimationClip> clips;
    bool playAutomatically = true;  // play `clip` when enabled, unless something plays
    std::string clip;               // the default (current) clip
    // Keep animating while off-screen. Nothing is culled by visibility yet (and headless
    // nothing could be), so every animation plays whatever this says.
    bool alwaysAnimate = false;

    // Plays the default clip, or the named one; stops every other clip. False when there is
    // no such clip.
    bool play();
    bool play(const std::string& name);
    // Fades the named clip in and every other playing clip out over `seconds`; those stop
    // when their fade ends.
    void cross_fade(const std::string& name, float seconds = 0.3f);
    void stop();
    void stop(const std::string& name);
    bool is_playing(const std::string& name) const;
    bool is_playing() const;

    // Time over length: 0..1 for Once and ClampForever, the place in the current cycle for
    // Loop and PingPong. 0 for an unknown clip.
    float normalized_time(const std::string& name) const;
    float time(const std::string& name) const;  // seconds, unwrapped
    void set_time(const std::string& name, float seconds);
    float speed(const std::string& name) const;
    void set_speed(const std::string& name, float speed);
    float length(const std::string& name) const;
    float weight(const std::string& name) const;
    bool has_clip(const std::string& name) const { return find(name) >= 0; }
    const AnimationClip* find_clip(const std::string& name) const;
    // Adds or replaces a clip by name.
    void add_clip(AnimationClip clip);

    // Poses the nodes for the clips' current times (done every frame by itself).
    void sample();

  protected:
    void on_enable() override;
    void on_update() override;

  private:
    struct State {
        double time = 0;  // double: a frame's time added thousands of times stays exact enough
        float weight = 0;
        float target = 0;     // weight the fade heads for
        float fade_rate = 0;  // weight per second; 0 when not fading
        bool playing = false;
        bool started = false;  // played since the last stop (a zero-length clip reads 1)
        bool at_end = false;   // a Once or ClampForever clip has reached its end
    };
    struct Fired {
        float at;  // unwrapped clip time, for ordering
        std::string method;
        Value arg;
    };
    // One animated channel of one node, summed over the playing clips by weight.
    struct Blend {
        SceneNode* node;
        int channel;  // 0 position, 1 rotation, 2 scale
        glm::vec3 sum;
        glm::quat rotation;
        float weight;
    };

    int find(const std::string& name) const;
    State* state(const std::string& name);
    const State* state(const std::string& name) const;
    void sync_states() const;
    void start(int index);
    void halt(int index);
    void collect_events(int index, float from, float to, bool reached_end,
                        std::vector<Fired>& out) const;
    SceneNode* target(const std::string& path);
    // What sample() keeps per track of each clip between frames: the resolved target, and
    // the last Euler angles turned into a rotation (a held angle costs no trigonometry).
    struct TrackCache {
        uint64_t serial = 0;
        NodeRef node;
        glm::vec3 euler{0};
        glm::quat rotation{1, 0, 0, 0};
        bool has_rotation = false;
        uint32_t position_key = 0, euler_key = 0, scale_key = 0;  // where the last samples began
    };
    TrackCache& track_cache(size_t clip, size_t track);
    SceneNode* track_target(TrackCache& cache, const AnimationClip::Track& track);
    glm::quat track_rotation(TrackCache& cache, const AnimationClip::Track& track, float t);
    void pose_single(size_t clip, float t);

    mutable std::vector<State> states_;  // parallel to clips
    std::unordered_map<std::string, NodeRef> targets_;
    std::vector<std::vector<TrackCache>> track_caches_;  // parallel to clips and their tracks
    std::vector<Blend> blends_;  // scratch of sample(), kept to spare allocations
    std::vector<Fired> fired_;
};

}  // namespace engine
