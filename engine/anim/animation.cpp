/*
 * Plays keyframed clips on a node and its descendants, blends them by weight and sends their timed
 * events. Loading turns JSON into keys, and prepare sorts those into one track per node path,
 * which is what playback reads. Each clip has a State at the same index with its time, weight and
 * fade; the play, fade and stop calls change those states and leave the nodes alone. on_update
 * then advances the states, poses the nodes through sample, retires finished clips and sends the
 * collected events last, since receivers may change or destroy things.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Indexed by the numeric value of WrapMode, so the order must match the enum. Clip files hold
// these same names.
constexpr const char* kWrapNames[] = {"Once", "Loop", "PingPong", "ClampForever"};
// Bounds the events one frame can fire for a looping clip far shorter than the frame.
constexpr int kMaxCyclesPerFrame = 1000;
// A clip this close to its end (or a fade this close to its weight) has got there: sums of
// frame times land a hair short of round numbers.
constexpr double kTimeTolerance = 1e-6;
constexpr float kWeightTolerance = 1e-4f;

// An absent key gives the fallback, but a present key of the wrong kind throws. The key's name is
// put in front of the message here, and from_json adds the position in the list, as in: key 3:
// "time": ...
float read_number(const json& j, const char* key, float fallback) {
    if (!j.contains(key)) return fallback;
    try {
        return read_float(j.at(key));
    } catch (const FieldError& e) {
        throw FieldError(std::string("\"") + key + "\": " + e.what());
    }
}

// required decides only what an absent key does; a value that is not a text throws either way.
std::string read_text(const json& j, const char* key, bool required) {
    if (!j.contains(key)) {
        if (required) throw FieldError(std::string("missing \"") + key + "\"");
        return {};
    }
    const json& v = j.at(key);
    if (!v.is_string())
        throw FieldError(std::string("\"") + key + "\": expected a text, got " + json_kind_name(v));
    return v.get<std::string>();
}

// Nothing set means the key does not touch this channel, which is different from a vector of
// zeros.
std::optional<glm::vec3> read_vec3(const json& j, const char* key, RefResolver& r) {
    if (!j.contains(key)) return std::nullopt;
    glm::vec3 v;
    try {
        FieldCodec<glm::vec3>::from_json(j.at(key), v, r);
    } catch (const FieldError& e) {
        throw FieldError(std::string("\"") + key + "\": " + e.what());
    }
    return v;
}

// `hint` is the key the last sample of this channel started from: a clip playing on reads the
// same span, or the next, for many frames.
glm::vec3 sample_channel(const std::vector<std::pair<float, glm::vec3>>& keys, float t,
                         uint32_t& hint) {
    // The list must not be empty, which callers check first. Times outside the keys hold the first
    // or last value. Past these two returns t lies strictly inside the range, so the search below
    // finds a key that has another before it.
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    auto hi = keys.begin();
    // A hint that no longer fits, after a jump in time for instance, falls through to the search.
    // The span includes its start but not its end, so of several inner keys at one time the last
    // takes over from that moment.
    if (hint + 1 < keys.size() && keys[hint].first <= t && t < keys[hint + 1].first) {
        hi = keys.begin() + hint + 1;
    } else {
        hi = std::upper_bound(
            keys.begin(), keys.end(), t,
            [](float v, const std::pair<float, glm::vec3>& k) { return v < k.first; });
        hint = static_cast<uint32_t>(hi - keys.begin() - 1);
    }
    auto lo = hi - 1;
    const float span = hi->first - lo->first;
    // With keys at 1 s and 3 s, a time of 1.5 s gives 0.25.
    const float f = span > 0 ? (t - lo->first) / span : 1.0f;
    return glm::mix(lo->second, hi->second, f);
}

// Where in the clip an unwrapped time falls.
float local_time(const AnimationClip& c, float t) {
    const float len = c.length;
    // Without this a looping clip of no length would take fmod by zero.
    if (len <= 0) return 0;
    switch (c.wrap) {
        case WrapMode::Loop: {
            // fmod keeps the sign of the time, which is negative when a loop runs backwards past
            // its start. For a length of 2 s, -0.5 becomes 1.5.
            float r = std::fmod(t, len);
            return r < 0 ? r + len : r;
        }
        case WrapMode::PingPong: {
            // One round trip is twice the length, and its second half is mirrored. For a length of
            // 2 s, a time of 3.5 s reads the clip at 0.5 s.
            float p = std::fmod(t, 2 * len);
            if (p < 0) p += 2 * len;
            return p <= len ? p : 2 * len - p;
        }
        default:
            return std::clamp(t, 0.0f, len);
    }
}

}  // namespace

const char* wrap_mode_name(WrapMode mode) {
    return kWrapNames[static_cast<int>(mode)];
}

std::optional<WrapMode> wrap_mode_from_name(const std::string& name) {
    // The bound is the size of kWrapNames, so a new mode needs a change in both places. The match
    // is exact, including case.
    for (int i = 0; i < 4; ++i)
        if (name == kWrapNames[i]) return static_cast<WrapMode>(i);
    return std::nullopt;
}

// Rebuilds the tracks from the keys. It has to run after any change to keys, because sampling
// reads only the tracks while to_json writes only the keys.
void AnimationClip::prepare() {
    // Shared by all clips, so every rebuilt track gets a number not used before. track_target
    // compares it to notice that a cache entry belongs to an older track.
    static uint64_t next_serial = 0;
    tracks.clear();
    for (const AnimationKey& k : keys) {
        auto it = std::find_if(tracks.begin(), tracks.end(),
                               [&](const Track& t) { return t.path == k.path; });
        if (it == tracks.end()) {
            tracks.push_back({k.path, {}, {}, {}});
            it = tracks.end() - 1;
        }
        // A key may set any mix of channels, and each channel gets its own list, so a node can
        // have positions and rotations keyed at different times.
        if (k.position) it->position.emplace_back(k.time, *k.position);
        if (k.euler) it->euler.emplace_back(k.time, *k.euler);
        if (k.scale) it->scale.emplace_back(k.time, *k.scale);
    }
    auto by_time = [](const std::pair<float, glm::vec3>& a, const std::pair<float, glm::vec3>& b) {
        return a.first < b.first;
    };
    for (Track& t : tracks) {
        t.serial = ++next_serial;
        // The sort is stable because keys at the same time keep their listed order, and
        // sample_channel relies on that order to pick the later one.
        std::stable_sort(t.position.begin(), t.position.end(), by_time);
        std::stable_sort(t.euler.begin(), t.euler.end(), by_time);
        std::stable_sort(t.scale.begin(), t.scale.end(), by_time);
    }
}

// Leaves out what is empty or unset: a path for the node itself, channels a key does not set, an
// event without an argument, and whole lists. from_json reads each of these absences back as the
// same state.
json FieldCodec<AnimationClip>::to_json(const AnimationClip& c) {
    json j = {{"name", c.name},
              {"length", c.length},
              {"wrap", wrap_mode_name(c.wrap)},
              {"speed", c.speed}};
    json keys = json::array();
    for (const AnimationKey& k : c.keys) {
        json e = {{"time", k.time}};
        if (!k.path.empty()) e["path"] = k.path;
        if (k.position) e["position"] = FieldCodec<glm::vec3>::to_json(*k.position);
        if (k.euler) e["euler"] = FieldCodec<glm::vec3>::to_json(*k.euler);
        if (k.scale) e["scale"] = FieldCodec<glm::vec3>::to_json(*k.scale);
        keys.push_back(std::move(e));
    }
    if (!keys.empty()) j["keys"] = std::move(keys);
    json events = json::array();
    for (const AnimationEvent& ev : c.events) {
        json e = {{"time", ev.time}, {"method", ev.method}};
        if (kind_of(ev.arg) != ValueKind::None) e["arg"] = value_to_json(ev.arg);
        events.push_back(std::move(e));
    }
    if (!events.empty()) j["events"] = std::move(events);
    return j;
}

// Everything is read into a local clip that is moved to out at the very end, so a FieldError
// halfway leaves out as it was.
void FieldCodec<AnimationClip>::from_json(const json& j, AnimationClip& out, RefResolver& r) {
    check_json_keys(j, {"name", "length", "wrap", "speed", "keys", "events"}, "clip");
    AnimationClip c;
    c.name = read_text(j, "name", true);
    if (j.contains("wrap")) {
        const std::string w = read_text(j, "wrap", true);
        auto mode = wrap_mode_from_name(w);
        if (!mode)
            throw FieldError("\"wrap\": unknown wrap mode \"" + w +
                             "\" (Once, Loop, PingPong, ClampForever)");
        c.wrap = *mode;
    }
    c.speed = read_number(j, "speed", 1);
    // Latest time seen among keys and events. It starts below zero so that a clip whose only key
    // is at time 0 can be told from one with no keys at all.
    float last = -1;
    if (j.contains("keys")) {
        const json& keys = j.at("keys");
        if (!keys.is_array())
            throw FieldError("\"keys\": expected a list, got " + json_kind_name(keys));
        for (size_t i = 0; i < keys.size(); ++i) {
            try {
                check_json_keys(keys[i], {"time", "path", "position", "euler", "scale"}, "key");
                AnimationKey k;
                k.time = read_number(keys[i], "time", 0);
                k.path = read_text(keys[i], "path", false);
                k.position = read_vec3(keys[i], "position", r);
                k.euler = read_vec3(keys[i], "euler", r);
                k.scale = read_vec3(keys[i], "scale", r);
                last = std::max(last, k.time);
                c.keys.push_back(std::move(k));
            } catch (const FieldError& e) {
                throw FieldError("key " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    if (j.contains("events")) {
        const json& events = j.at("events");
        if (!events.is_array())
            throw FieldError("\"events\": expected a list, got " + json_kind_name(events));
        for (size_t i = 0; i < events.size(); ++i) {
            try {
                check_json_keys(events[i], {"time", "method", "arg"}, "event");
                AnimationEvent e;
                e.time = read_number(events[i], "time", 0);
                e.method = read_text(events[i], "method", true);
                if (events[i].contains("arg"))
                    e.arg = value_guess_from_json(events[i].at("arg"), r);
                last = std::max(last, e.time);
                c.events.push_back(std::move(e));
            } catch (const FieldError& e) {
                throw FieldError("event " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    // Without a stated length the clip ends at its last key or event: keys up to 1.5 s and an
    // event at 2 s give 2 s. With neither, it lasts 1 s.
    c.length = read_number(j, "length", last >= 0 ? last : 1.0f);
    if (c.length < 0) throw FieldError("\"length\": must not be negative");
    c.prepare();
    out = std::move(c);
}

// ---- Playback ----------------------------------------------------------------------------

int Animation::find(const std::string& name) const {
    // When two clips share a name the first one wins, and the other cannot be reached by name.
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

// Runs before states_ is indexed, so that each clip has a state. When the counts differ every
// state is reset, which stops all that was playing. It is const because the queries need it too.
void Animation::sync_states() const {
    // The clip list is a public field: when it is replaced wholesale, start afresh.
    if (states_.size() != clips.size()) states_.assign(clips.size(), State{});
}

// Null for an unknown name. The pointer goes into states_, so it must not be kept across add_clip
// or a change of the clip list.
Animation::State* Animation::state(const std::string& name) {
    sync_states();
    const int i = find(name);
    return i < 0 ? nullptr : &states_[i];
}

const Animation::State* Animation::state(const std::string& name) const {
    sync_states();
    const int i = find(name);
    return i < 0 ? nullptr : &states_[i];
}

const AnimationClip* Animation::find_clip(const std::string& name) const {
    const int i = find(name);
    return i < 0 ? nullptr : &clips[i];
}

// A clip with a known name replaces the old one in place and keeps its state, so if it was playing
// it goes on from the same time with the new content.
void Animation::add_clip(AnimationClip c) {
    c.prepare();
    const int i = find(c.name);
    if (i >= 0) {
        clips[i] = std::move(c);
        return;
    }
    // Bring the lists level first, then grow both by one. If only clips grew, the next sync_states
    // would see a mismatch and reset every running clip.
    sync_states();
    clips.push_back(std::move(c));
    states_.emplace_back();
}

// Leaves a clip that is already playing at its current time, so repeated calls do not restart it.
// That includes a ClampForever clip resting at its end. A finished Once clip is no longer playing
// and starts afresh.
void Animation::start(int i) {
    State& s = states_[i];
    if (!s.playing) {
        s = State{};
        s.playing = true;
        s.started = true;
    }
}

void Animation::halt(int i) {
    states_[i] = State{};
}

bool Animation::play() {
    return play(clip);
}

// Switches at once: the other clips are reset and this one gets full weight, cancelling a fade in
// progress. An unknown name returns false and leaves running clips as they were.
bool Animation::play(const std::string& name) {
    sync_states();
    const int index = find(name);
    if (index < 0) return false;
    for (int i = 0; i < static_cast<int>(states_.size()); ++i)
        if (i != index) halt(i);
    start(index);
    State& s = states_[index];
    s.weight = s.target = 1;
    s.fade_rate = 0;
    return true;
}

// A duration of zero or less is a plain play, which also avoids dividing by it below. An unknown
// name leaves the current clips running.
void Animation::cross_fade(const std::string& name, float seconds) {
    if (seconds <= 0) {
        play(name);
        return;
    }
    sync_states();
    const int index = find(name);
    if (index < 0) return;
    start(index);
    // Every weight reaches its target at the same moment, `seconds` from now.
    for (int i = 0; i < static_cast<int>(states_.size()); ++i) {
        State& s = states_[i];
        if (!s.playing) continue;
        s.target = i == index ? 1.0f : 0.0f;
        // For a fade of 0.5 s, a clip at weight 0.6 drops by 1.2 per second and one at 0.1 by 0.2
        // per second, so both reach zero together.
        s.fade_rate = std::fabs(s.target - s.weight) / seconds;
    }
}

void Animation::stop() {
    sync_states();
    for (size_t i = 0; i < states_.size(); ++i) halt(static_cast<int>(i));
}

void Animation::stop(const std::string& name) {
    sync_states();
    const int i = find(name);
    if (i >= 0) halt(i);
}

bool Animation::is_playing(const std::string& name) const {
    const State* s = state(name);
    return s && s->playing;
}

bool Animation::is_playing() const {
    sync_states();
    for (const State& s : states_)
        if (s.playing) return true;
    return false;
}

// Looping clips give the place within the current pass: 5 s into a loop of 2 s is 0.5. Others stop
// at 1. A clip of no length has no fraction to give, so it reports 1 once it was started.
float Animation::normalized_time(const std::string& name) const {
    const State* s = state(name);
    if (!s) return 0;
    const AnimationClip& c = clips[find(name)];
    if (c.length <= 0) return s->started ? 1.0f : 0.0f;
    const auto t = static_cast<float>(s->time);
    if (c.wrap == WrapMode::Loop || c.wrap == WrapMode::PingPong)
        return local_time(c, t) / c.length;
    return std::clamp(t / c.length, 0.0f, 1.0f);
}

float Animation::time(const std::string& name) const {
    const State* s = state(name);
    return s ? static_cast<float>(s->time) : 0;
}

// Clearing at_end lets the clip reach its end again and fire the events there. The nodes move only
// at the next sample, and a clip that is not playing stays that way.
void Animation::set_time(const std::string& name, float seconds) {
    if (State* s = state(name)) {
        s->time = seconds;
        s->at_end = false;
    }
}

float Animation::speed(const std::string& name) const {
    const AnimationClip* c = find_clip(name);
    return c ? c->speed : 0;
}

// Speed belongs to the clip and not to its state, so a change outlasts stop and is written out by
// to_json.
void Animation::set_speed(const std::string& name, float speed) {
    const int i = find(name);
    if (i >= 0) clips[i].speed = speed;
}

float Animation::length(const std::string& name) const {
    const AnimationClip* c = find_clip(name);
    return c ? c->length : 0;
}

float Animation::weight(const std::string& name) const {
    const State* s = state(name);
    return s ? s->weight : 0;
}

// A clip started before the node was enabled is not interrupted, and an empty clip name is not
// worth a warning.
void Animation::on_enable() {
    if (playAutomatically && !clip.empty() && !is_playing()) {
        if (!play(clip))
            log_warning("Animation on " + node().path() + ": no clip named \"" + clip + "\"");
    }
}

void Animation::collect_events(int index, float from, float to, bool reached_end,
                               std::vector<Fired>& out) const {
    // The range takes in from but not to, so an event on the border of two frames fires in just
    // one of them. That would lose an event at the very end of a clip that does not loop, so
    // reached_end admits times up to and including the length.
    const AnimationClip& c = clips[index];
    const size_t first = out.size();
    const float len = c.length;
    for (const AnimationEvent& e : c.events) {
        if (c.wrap == WrapMode::Loop || c.wrap == WrapMode::PingPong) {
            if (len <= 0) continue;
            // An event fires at every unwrapped time that maps onto it: once per cycle for a
            // loop, on the way out and on the way back for ping-pong.
            const float period = c.wrap == WrapMode::Loop ? len : 2 * len;
            float phases[2] = {std::fmod(e.time, period), 0};
            int count = 1;
            // An event at either end is met once per round trip and gets no second phase. For a
            // length of 2 s and an event at 0.5 s, the period is 4 and the phases are 0.5 and 3.5.
            if (c.wrap == WrapMode::PingPong && phases[0] > 0 && phases[0] < len) {
                phases[1] = period - phases[0];
                count = 2;
            }
            for (int p = 0; p < count; ++p) {
                // First occurrence at or after from. With a phase of 0.5, a period of 2 and from
                // at 3.9, the ceil gives 2 periods and the event falls at 4.5. The test against
                // from in the loop drops a result that rounding put just before it.
                float at = phases[p] + std::ceil((from - phases[p]) / period) * period;
                for (int n = 0; at < to && n < kMaxCyclesPerFrame; ++n, at += period)
                    if (at >= from) out.push_back({at, e.method, e.arg});
            }
        } else if ((e.time >= from && e.time < to) ||
                   (reached_end && e.time >= from && e.time <= len)) {
            out.push_back({e.time, e.method, e.arg});
        }
    }
    // Sorts only what this call added; events of clips handled earlier stay in front.
    std::stable_sort(out.begin() + first, out.end(),
                     [](const Fired& a, const Fired& b) { return a.at < b.at; });
}

void Animation::on_update() {
    sync_states();
    const float dt = static_cast<float>(game_time().delta_time());
    fired_.clear();
    // With no time passed, as in a pause, nothing advances, but sample still runs, so a set_time
    // made meanwhile shows.
    if (dt > 0) {
        for (int i = 0; i < static_cast<int>(states_.size()); ++i) {
            State& s = states_[i];
            if (!s.playing) continue;
            const AnimationClip& c = clips[i];
            const auto from = static_cast<float>(s.time);
            s.time += static_cast<double>(dt) * c.speed;
            bool reached_end = false;
            if (c.wrap == WrapMode::Once || c.wrap == WrapMode::ClampForever) {
                // A clip running backwards ends at 0 rather than at its length.
                const bool past =
                    c.speed >= 0 ? s.time >= c.length - kTimeTolerance : s.time <= kTimeTolerance;
                if (past) {
                    s.time = c.speed >= 0 ? c.length : 0;
                    // True only in the frame of arrival. A ClampForever clip stays playing at its
                    // end and would otherwise fire its last events every frame.
                    reached_end = !s.at_end;
                    s.at_end = true;
                }
            }
            // Events fire in forward play only, as collect_events expects from to lie before to.
            if (c.speed > 0)
                collect_events(i, from, static_cast<float>(s.time), reached_end, fired_);
            if (s.fade_rate > 0) {
                const float step = s.fade_rate * dt;
                // Lands exactly on the target instead of stepping past it. The exact value
                // matters: sample takes its short path only at a weight of 1, and the clean-up
                // below halts a clip only once its weight is down to 0.
                if (std::fabs(s.target - s.weight) <= step + kWeightTolerance) {
                    s.weight = s.target;
                    s.fade_rate = 0;
                } else {
                    s.weight += s.target > s.weight ? step : -step;
                }
            }
        }
    }
    // Pose before retiring clips, so that a Once clip which ended in this frame still puts its
    // nodes in their final pose.
    sample();
    for (int i = 0; i < static_cast<int>(states_.size()); ++i) {
        State& s = states_[i];
        if (!s.playing) continue;
        if (s.target == 0 && s.weight <= 0) {
            halt(i);  // faded out
        } else if (s.at_end && clips[i].wrap == WrapMode::Once) {
            s.playing = false;  // keeps its end time until played or stopped
            s.weight = s.target = 0;
        }
    }
    if (fired_.empty()) return;
    // Receivers may play, stop or destroy: send from a copy, to a node that still exists.
    const std::vector<Fired> events = std::move(fired_);
    fired_.clear();
    const NodeRef self = node().ref();
    for (const Fired& f : events) {
        SceneNode* n = self.get();
        if (!n || n->destroyed()) break;
        world().send(n, f.method, f.arg, SendMode::Quiet);
    }
}

// Resolves a path relative to this node, with an empty path meaning the node itself. A failed
// lookup is stored but not trusted: the next call searches again, so a child created later is
// found.
SceneNode* Animation::target(const std::string& path) {
    if (path.empty()) return &node();
    auto it = targets_.find(path);
    if (it != targets_.end())
        if (SceneNode* n = it->second.get()) return n;
    SceneNode* n = node().find_descendant(path);
    targets_[path] = n;
    return n;
}

// Grows the cache to mirror the clips and their tracks. Equal counts do not prove that an entry
// belongs to the current track, which is why track_target must look at the serial before anything
// in the entry is used.
Animation::TrackCache& Animation::track_cache(size_t clip, size_t track) {
    if (track_caches_.size() != clips.size()) track_caches_.resize(clips.size());
    std::vector<TrackCache>& per_clip = track_caches_[clip];
    if (per_clip.size() != clips[clip].tracks.size())
        per_clip.assign(clips[clip].tracks.size(), {});
    return per_clip[track];
}

// Clears the whole entry when the track was rebuilt, key hints and stored rotation included. If
// the node has gone, the path is looked up again.
SceneNode* Animation::track_target(TrackCache& cache, const AnimationClip::Track& track) {
    if (cache.serial != track.serial) {
        cache = TrackCache{};
        cache.serial = track.serial;
    }
    if (SceneNode* n = cache.node.get()) return n;
    SceneNode* n = target(track.path);
    if (n) cache.node = n->ref();
    return n;
}

// Interpolates the Euler angles and converts afterwards, so keys of 0 and 360 degrees make a full
// turn. The conversion is skipped while the angles stay the same, and has_rotation marks the first
// use, when there is no result to reuse.
glm::quat Animation::track_rotation(TrackCache& cache, const AnimationClip::Track& track, float t) {
    const glm::vec3 e = sample_channel(track.euler, t, cache.euler_key);
    if (!cache.has_rotation || e != cache.euler) {
        cache.euler = e;
        cache.rotation = quat_from_euler(e);
        cache.has_rotation = true;
    }
    return cache.rotation;
}

// One clip at full weight: each channel is its own sample, so the nodes are posed directly,
// exactly as the weighted sum of one would pose them.
void Animation::pose_single(size_t clip, float t) {
    const AnimationClip& c = clips[clip];
    for (size_t k = 0; k < c.tracks.size(); ++k) {
        const AnimationClip::Track& track = c.tracks[k];
        TrackCache& cache = track_cache(clip, k);
        SceneNode* n = track_target(cache, track);
        // A missing node costs only its own track; the rest of the clip still plays.
        if (!n) continue;
        Transform& tr = n->transform();
        if (!track.position.empty())
            tr.set_local_position(sample_channel(track.position, t, cache.position_key));
        if (!track.euler.empty())
            tr.set_local_rotation(glm::normalize(track_rotation(cache, track, t)));
        if (!track.scale.empty())
            tr.set_local_scale(sample_channel(track.scale, t, cache.scale_key));
    }
}

void Animation::sample() {
    sync_states();
    int single = -1, contributing = 0;
    for (size_t i = 0; i < states_.size(); ++i) {
        if (!states_[i].playing || states_[i].weight <= 0) continue;
        single = static_cast<int>(i);
        ++contributing;
    }
    // With nothing contributing, the nodes keep the pose they have.
    if (contributing == 0) return;
    // A lone clip below full weight takes the long way, but the division by the summed weight
    // gives it its full pose there too.
    if (contributing == 1 && states_[single].weight == 1.0f) {
        pose_single(static_cast<size_t>(single),
                    local_time(clips[single], static_cast<float>(states_[single].time)));
        return;
    }
    blends_.clear();
    // Finds or adds the running sum for one node and channel: 0 is position, 1 rotation, 2 scale.
    // Adding can move the vector's storage, so a returned reference must be used up before the
    // next call.
    auto blend = [&](SceneNode* n, int channel) -> Blend& {
        for (Blend& b : blends_)
            if (b.node == n && b.channel == channel) return b;
        // The rotation starts from all zeros and not from the identity, which would count as an
        // extra clip in the sum.
        blends_.push_back({n, channel, glm::vec3(0), glm::quat(0, 0, 0, 0), 0});
        return blends_.back();
    };
    for (size_t i = 0; i < states_.size(); ++i) {
        const State& s = states_[i];
        if (!s.playing || s.weight <= 0) continue;
        const AnimationClip& c = clips[i];
        const float t = local_time(c, static_cast<float>(s.time));
        for (size_t k = 0; k < c.tracks.size(); ++k) {
            const AnimationClip::Track& track = c.tracks[k];
            TrackCache& cache = track_cache(i, k);
            SceneNode* n = track_target(cache, track);
            if (!n) continue;
            if (!track.position.empty()) {
                Blend& b = blend(n, 0);
                b.sum += sample_channel(track.position, t, cache.position_key) * s.weight;
                b.weight += s.weight;
            }
            if (!track.euler.empty()) {
                Blend& b = blend(n, 1);
                glm::quat q = track_rotation(cache, track, t);
                // Same hemisphere as what is summed so far, or the blend would cancel out.
                if (b.weight > 0 && glm::dot(b.rotation, q) < 0) q = -q;
                // Rotations are summed by component and normalized at the end, so their weight
                // serves only to show that something was added.
                b.rotation = b.rotation + q * s.weight;
                b.weight += s.weight;
            }
            if (!track.scale.empty()) {
                Blend& b = blend(n, 2);
                b.sum += sample_channel(track.scale, t, cache.scale_key) * s.weight;
                b.weight += s.weight;
            }
        }
    }
    // Write only what changed, so a pose held still leaves transform versions alone.
    for (const Blend& b : blends_) {
        if (b.weight <= 0) continue;
        Transform& tr = b.node->transform();
        if (b.channel == 0) {
            // Dividing by the weights that took part means they need not add up to 1: x = 0 at 0.3
            // and x = 10 at 0.6 give 6 / 0.9, about 6.67. A channel that only one clip keys is not
            // weakened by the others.
            const glm::vec3 p = b.sum / b.weight;
            if (p != tr.local_position()) tr.set_local_position(p);
        } else if (b.channel == 1) {
            const glm::quat q = glm::normalize(b.rotation);
            if (q != tr.local_rotation()) tr.set_local_rotation(q);
        } else {
            const glm::vec3 sc = b.sum / b.weight;
            if (sc != tr.local_scale()) tr.set_local_scale(sc);
        }
    }
}

// The casts pick one overload each, and every overload needs its own registered name. The plain
// names differ in kind: "play" takes a clip name, while "stop" takes none and stops everything.
ENGINE_REGISTER(Animation, NodeScript) {
    r.field("clips", &Animation::clips);
    r.field("playAutomatically", &Animation::playAutomatically);
    r.field("clip", &Animation::clip);
    r.field("alwaysAnimate", &Animation::alwaysAnimate);
    r.method<static_cast<bool (Animation::*)(const std::string&)>(&Animation::play)>("play");
    r.method<static_cast<bool (Animation::*)()>(&Animation::play)>("play_default");
    r.method<static_cast<void (Animation::*)()>(&Animation::stop)>("stop");
    r.method<static_cast<void (Animation::*)(const std::string&)>(&Animation::stop)>("stop_clip");
    r.method<static_cast<bool (Animation::*)(const std::string&) const>(&Animation::is_playing)>(
        "is_playing");
    r.method<static_cast<bool (Animation::*)() const>(&Animation::is_playing)>("is_playing_any");
    r.method<&Animation::normalized_time>("normalized_time");
    r.method<&Animation::length>("length");
}

}  // namespace engine
