#include "engine/audio/audio_source.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/journal.h"
#include "engine/core/node.h"
#include "engine/core/paths.h"
#include "engine/core/world_internal.h"

namespace engine {

// Advances the backend by real time for one world, at the start of every frame: voices move
// on by the real time since the last advance, at the volume and pitch their sources had at
// the end of the previous frame. Starting a voice advances the others first, so a sound
// started in any step of frame N counts from frame N's time. The clock is attached to the
// world from a safe point (a source's first frame) and detached with the world's last source.
class AudioClock : public EngineSystem {
  public:
    explicit AudioClock(World& world) : world_(world), synced_(world.time().real_time()) {}

    void frame_input() override { sync(); }

    void sync() {
        for (AudioSource* s : sources) s->refresh();
        const double now = world_.time().real_time();
        const double dt = now - synced_;
        synced_ = now;
        if (dt > 0) audio::audio().update(dt);
    }

    World& world_;
    double synced_;
    std::vector<AudioSource*> sources;
    bool attached = false;
};

namespace {

std::map<const World*, std::unique_ptr<AudioClock>>& clocks() {
    static std::map<const World*, std::unique_ptr<AudioClock>> all;
    return all;
}

AudioClock* clock_for(World& world) {
    auto& all = clocks();
    auto it = all.find(&world);
    if (it != all.end()) return it->second.get();
    auto& device = audio::audio();
    device.add_search_dir(content_dir() / "sounds");
    device.add_search_dir(generated_dir() / "sounds");
    return all.emplace(&world, std::make_unique<AudioClock>(world)).first->second.get();
}

}  // namespace

void AudioSource::on_create() {
    clock_ = clock_for(node().world());
    clock_->sources.push_back(this);
    sent_volume_ = volume;
    sent_pitch_ = pitch;
    sent_mute_ = mute;
}

void AudioSource::on_enable() {
    if (playOnAwake && clip) play();
}

void AudioSource::on_start() {
    // Adding a system is safe here: the world is not walking its systems in step 3.
    if (!clock_->attached) {
        internals(node().world()).add_system(clock_);
        clock_->attached = true;
        clock_->sync();  // this frame's input step went by without the clock
    }
}

void AudioSource::on_disable() {
    stop();
}

void AudioSource::on_destroy() {
    stop();
    auto& list = clock_->sources;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Sources go at the end of a frame or with the world, outside the world's walks over its
    // systems, so the clock can leave the list here. (A direct destroy_script from inside a
    // system's hook would break that; nothing does so.)
    if (list.empty()) {
        if (clock_->attached) internals(clock_->world_).remove_system(clock_);
        clocks().erase(&clock_->world_);
    }
    clock_ = nullptr;
}

float AudioSource::voice_volume(const Voice& v) const {
    return mute ? 0.0f : volume * v.scale;
}

audio::AudioDevice::VoiceId AudioSource::start_voice(const std::string& name, float scale,
                                                     bool looping, bool main) {
    record("sounds", {{"clip", name}, {"volume", volume * scale}, {"node", node().path()}});
    if (clock_) clock_->sync();
    Voice v{0, scale, main};
    v.id = audio::audio().play(name, voice_volume(v), pitch, looping);
    if (v.id != 0) voices_.push_back(v);
    sent_volume_ = volume;
    sent_pitch_ = pitch;
    sent_mute_ = mute;
    return v.id;
}

void AudioSource::play() {
    if (!clip) return;
    auto& device = audio::audio();
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) {
                                     if (v.main) device.stop(v.id);
                                     return v.main;
                                 }),
                  voices_.end());
    start_voice(clip.name, 1, loop, true);
}

void AudioSource::play_one_shot(const ClipRef& one_shot, float scale) {
    if (!one_shot) return;
    start_voice(one_shot.name, scale, false, false);
}

void AudioSource::stop() {
    auto& device = audio::audio();
    for (const Voice& v : voices_) device.stop(v.id);
    voices_.clear();
}

void AudioSource::refresh() {
    auto& device = audio::audio();
    const bool volume_changed = volume != sent_volume_ || mute != sent_mute_;
    const bool pitch_changed = pitch != sent_pitch_;
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return !device.is_playing(v.id); }),
                  voices_.end());
    for (const Voice& v : voices_) {
        if (volume_changed) device.set_volume(v.id, voice_volume(v));
        if (pitch_changed) device.set_pitch(v.id, pitch);
    }
    sent_volume_ = volume;
    sent_pitch_ = pitch;
    sent_mute_ = mute;
}

bool AudioSource::is_playing() const {
    const auto& device = audio::audio();
    for (const Voice& v : voices_)
        if (device.is_playing(v.id)) return true;
    return false;
}

double AudioSource::time() const {
    for (const Voice& v : voices_)
        if (v.main) return audio::audio().position(v.id);
    return 0;
}

ENGINE_REGISTER(AudioSource, NodeScript) {
    r.field("clip", &AudioSource::clip);
    r.field("volume", &AudioSource::volume);
    r.field("pitch", &AudioSource::pitch);
    r.field("mute", &AudioSource::mute);
    r.field("loop", &AudioSource::loop);
    r.field("playOnAwake", &AudioSource::playOnAwake);
    r.method<&AudioSource::play>("play");
    r.method<&AudioSource::stop>("stop");
    r.method<&AudioSource::play_one_shot_clip>("play_one_shot_clip");
    r.method<&AudioSource::is_playing>("is_playing");
}

}  // namespace engine
