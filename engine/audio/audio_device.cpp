/*
 * Plays named sound clips as voices through SDL_mixer, and keeps the same timing when no device is
 * open. play() finds or decodes a clip and creates a voice; update() advances the voices' clocks
 * and decides when they end, while the mixer only makes the sound. On a device, a voice sounds
 * through a rendition of its clip resampled for its pitch, on a mixer channel recorded in
 * channel_owner. Voices point at clips and mixer chunks point into sample buffers, so teardown
 * goes from channels to chunks to clips.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/pcm.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine::audio {
namespace {

// Accumulated float time lands a hair short of round lengths (60 frames of 1/60 s); a voice
// this close to its end has ended.
constexpr double kEndTolerance = 1e-9;
// Pitched renditions are cached per clip in steps of 0.05.
constexpr double kPitchStep = 0.05;
constexpr int kInitialChannels = 32;

int pitch_key(float pitch) {
    return static_cast<int>(std::lround(pitch / kPitchStep));
}

// One clip rendered for the device at one pitch step. The chunk points into samples.
struct Rendition {
    // Must not be resized or reassigned once chunk exists, as Mix_QuickLoad_RAW keeps the pointer
    // instead of copying.
    std::vector<int16_t> samples;
    Mix_Chunk* chunk = nullptr;
};

struct Clip {
    ClipInfo info;
    double length = 0;
    // Kept only while a device is open: the source of the pitched renditions.
    Pcm source;
    std::map<int, Rendition> renditions;
};

struct Voice {
    Clip* clip = nullptr;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    // Seconds of clip played: real time times pitch, wrapped for loops.
    double played = 0;
    // Device side; channel -1 when nothing sounds for this voice.
    int channel = -1;
    // The pitch step start_sound last chose; set_pitch compares against it, and update() uses it
    // to find the full rendition after a tail.
    int key = 0;
    // The rest of the clip when a voice (re)starts part way through; a loop continues with the
    // full rendition once it has sounded.
    Mix_Chunk* tail = nullptr;
    bool loop_after_tail = false;
};

}  // namespace

struct AudioDevice::Impl {
    bool device = false;
    bool muted = false;
    int rate = 0;
    int channels = 0;
    std::vector<std::filesystem::path> dirs;
    std::unordered_map<std::string, std::unique_ptr<Clip>> clips;
    // Names that failed to resolve, so repeated requests skip the disk search and the warning.
    // Emptied by add_search_dir() and close().
    std::unordered_set<std::string> missing;
    std::unordered_map<VoiceId, Voice> voices;
    // Which voice last started each mixer channel: a channel that fell silent early may be
    // taken by a newer voice, and the older one must not halt it.
    std::vector<VoiceId> channel_owner;
    // Zero is never handed out: play() returns it for failure, and channel_owner uses it for a
    // channel without an owner.
    VoiceId next_id = 1;

    Clip* find_clip(const std::string& name);
    Rendition* rendition(Clip& clip, int key);
    int mixer_volume(const Voice& v) const;
    bool owns_channel(VoiceId id, const Voice& v) const;
    void start_sound(VoiceId id, Voice& v);
    void stop_sound(VoiceId id, Voice& v);
    int play_on_free_channel(Mix_Chunk* chunk, int loops, int volume);
    void release_device();
};

// Returns the cached clip or searches the folders in the order they were added. For "shot.wav"
// each folder is tried for shot.wav, shot.wav.wav and shot.wav.ogg; for "shot" it is shot.wav,
// then shot.ogg. Null means an empty, rejected or unresolved name.
Clip* AudioDevice::Impl::find_clip(const std::string& name) {
    auto it = clips.find(name);
    if (it != clips.end()) return it->second.get();
    if (name.empty() || missing.count(name)) return nullptr;
    if (!is_confined_name(name)) {
        missing.insert(name);
        log_warning("audio: clip name \"" + name + "\" must stay inside the sound folders");
        return nullptr;
    }

    std::filesystem::path requested(name);
    std::vector<std::filesystem::path> candidates;
    for (const auto& dir : dirs) {
        if (requested.has_extension()) candidates.push_back(dir / requested);
        candidates.push_back(dir / (name + ".wav"));
        candidates.push_back(dir / (name + ".ogg"));
    }
    for (const auto& path : candidates) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::string error;
        std::optional<Pcm> pcm = decode_audio_file(path, &error);
        if (!pcm) {
            log_warning("audio: cannot decode " + path.string() + ": " + error);
            continue;
        }
        auto clip = std::make_unique<Clip>();
        clip->length = pcm->seconds();
        clip->info = {name, static_cast<float>(clip->length)};
        // Without a device only the length is kept, which is enough for timing. open() begins with
        // close(), which drops such clips, so they are decoded again with their samples once a
        // device exists.
        if (device) clip->source = std::move(*pcm);
        Clip* raw = clip.get();
        clips.emplace(name, std::move(clip));
        return raw;
    }
    missing.insert(name);
    log_warning("audio: no clip named \"" + name + "\" in the sound folders");
    return nullptr;
}

// Builds the rendition on first use and caches it, even an empty result, whose null chunk callers
// must check for. Needs clip.source, and so an open device.
Rendition* AudioDevice::Impl::rendition(Clip& clip, int key) {
    auto it = clip.renditions.find(key);
    if (it != clip.renditions.end()) return &it->second;
    Rendition& r = clip.renditions[key];
    r.samples = resample(clip.source, rate, channels, key * kPitchStep).samples;
    if (r.samples.empty()) return &r;
    r.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(r.samples.data()),
                                static_cast<Uint32>(r.samples.size() * sizeof(int16_t)));
    return &r;
}

// Mute changes only the result, not v.volume, so unmuting brings each voice back at its own level.
// Volume 0.5 maps to 64 of the mixer's 128.
int AudioDevice::Impl::mixer_volume(const Voice& v) const {
    if (muted) return 0;
    return static_cast<int>(std::lround(v.volume * MIX_MAX_VOLUME));
}

// If voice 5 falls silent on channel 3 and voice 9 takes it, channel_owner[3] is 9, so later calls
// for voice 5 leave the channel alone.
bool AudioDevice::Impl::owns_channel(VoiceId id, const Voice& v) const {
    return v.channel >= 0 && v.channel < static_cast<int>(channel_owner.size()) &&
           channel_owner[v.channel] == id;
}

int AudioDevice::Impl::play_on_free_channel(Mix_Chunk* chunk, int loops, int volume) {
    // Pick the channel here rather than letting the mixer choose, so its volume is set before
    // the first sample is mixed: a muted voice never blips.
    int count = static_cast<int>(channel_owner.size());
    int ch = 0;
    while (ch < count && Mix_Playing(ch)) ++ch;
    if (ch == count) {
        // Every channel busy: grow the mixer rather than drop the sound.
        count = Mix_AllocateChannels(count * 2);
        // ch still holds the old count, which is the first new channel: 32 busy channels grow to
        // 64 and channel 32 is used. The owner list must grow too, since callers index it by
        // channel.
        channel_owner.resize(count, 0);
        if (ch >= count) return -1;
    }
    Mix_Volume(ch, volume);
    return Mix_PlayChannel(ch, chunk, loops);
}

// Starts the voice at its current played position. Expects it to hold no channel or tail, so
// callers that restart a voice run stop_sound first. Returning without a channel leaves the voice
// alive but silent.
void AudioDevice::Impl::start_sound(VoiceId id, Voice& v) {
    if (!device || v.paused) return;
    v.key = pitch_key(v.pitch);
    if (v.key <= 0) return;  // Pitch near 0: time stands still, so does the sound
    Rendition* r = rendition(*v.clip, v.key);
    if (!r->chunk) return;
    const std::size_t frames = r->samples.size() / channels;
    // The position is taken as a fraction of the clip because a rendition's frame count varies
    // with pitch. At 0.5 s into a 2 s clip the fraction is a quarter: frame 22050 of 88200 at
    // pitch 1 and 44100 Hz.
    auto offset =
        static_cast<std::size_t>(v.clip->length > 0 ? v.played / v.clip->length * frames : 0.0);
    Mix_Chunk* chunk = r->chunk;
    int loops = v.loop ? -1 : 0;
    if (offset > 0) {
        if (offset >= frames) return;
        v.tail =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(r->samples.data() + offset * channels),
                              static_cast<Uint32>((frames - offset) * channels * sizeof(int16_t)));
        chunk = v.tail;
        v.loop_after_tail = v.loop;
        // Looping the tail would repeat only the clip's end, so it plays once and update() then
        // starts the full loop.
        loops = 0;
    }
    int ch = play_on_free_channel(chunk, loops, mixer_volume(v));
    if (ch < 0) {
        log_warning(std::string("audio: cannot play ") + v.clip->info.name + ": " + Mix_GetError());
        return;
    }
    v.channel = ch;
    channel_owner[ch] = id;
}

// Can be called on a voice that has no sound. The channel is halted before the tail is freed,
// since the mixer may still be reading from it.
void AudioDevice::Impl::stop_sound(VoiceId id, Voice& v) {
    if (owns_channel(id, v)) {
        Mix_HaltChannel(v.channel);
        channel_owner[v.channel] = 0;
    }
    v.channel = -1;
    if (v.tail) {
        Mix_FreeChunk(v.tail);
        v.tail = nullptr;
    }
    v.loop_after_tail = false;
}

void AudioDevice::Impl::release_device() {
    if (!device) return;
    // Mixing stops first, then the tails are freed, then the renditions. The sample buffers
    // outlive all of this, since close() clears the clips afterwards.
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices) stop_sound(id, v);
    for (auto& [name, clip] : clips) {
        for (auto& [key, r] : clip->renditions) {
            if (r.chunk) Mix_FreeChunk(r.chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = false;
    channel_owner.clear();
}

AudioDevice::AudioDevice() : impl_(std::make_unique<Impl>()) {}

AudioDevice::~AudioDevice() {
    close();
}

// Returns whether a real device opened. After false the object stays usable, with silent voices.
// An earlier device, its voices and the cached clips are dropped first; the search folders stay.
bool AudioDevice::open(bool headless) {
    close();
    if (headless) return false;
    auto fall_back = [](const std::string& why) {
        log_info("audio: no sound device (" + why + "); playing silently");
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fall_back(SDL_GetError());
    // Keep the sample format fixed (renditions are 16-bit); rate and channel count may follow
    // the hardware.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
        0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fall_back(why);
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS || rate <= 0 || channels <= 0) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fall_back("unexpected mixer format");
    }
    Impl& s = *impl_;
    s.device = true;
    s.rate = rate;
    s.channels = channels;
    s.channel_owner.assign(Mix_AllocateChannels(kInitialChannels), 0);
    log_info(std::string("audio: ") + SDL_GetCurrentAudioDriver() + " at " + std::to_string(rate) +
             " Hz, " + std::to_string(channels) + " channels");
    return true;
}

void AudioDevice::close() {
    Impl& s = *impl_;
    s.release_device();
    s.voices.clear();
    s.clips.clear();
    s.missing.clear();
}

bool AudioDevice::has_device() const {
    return impl_->device;
}

void AudioDevice::add_search_dir(std::filesystem::path dir) {
    Impl& s = *impl_;
    if (std::find(s.dirs.begin(), s.dirs.end(), dir) != s.dirs.end()) return;
    s.dirs.push_back(std::move(dir));
    // A new folder may hold clips that were missing before.
    s.missing.clear();
}

std::optional<ClipInfo> AudioDevice::load_clip(const std::string& name) {
    Clip* clip = impl_->find_clip(name);
    if (!clip) return std::nullopt;
    return clip->info;
}

AudioDevice::VoiceId AudioDevice::play(const std::string& clip_name, float volume, float pitch,
                                       bool loop) {
    Impl& s = *impl_;
    Clip* clip = s.find_clip(clip_name);
    if (!clip) return 0;
    VoiceId id = s.next_id++;
    if (s.next_id == 0) s.next_id = 1;
    Voice& v = s.voices[id];
    v.clip = clip;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.pitch = std::max(pitch, 0.0f);
    v.loop = loop;
    s.start_sound(id, v);
    return id;
}

void AudioDevice::stop(VoiceId voice) {
    Impl& s = *impl_;
    auto it = s.voices.find(voice);
    if (it == s.voices.end()) return;
    s.stop_sound(it->first, it->second);
    s.voices.erase(it);
}

void AudioDevice::stop_all() {
    Impl& s = *impl_;
    for (auto& [id, v] : s.voices) s.stop_sound(id, v);
    s.voices.clear();
}

void AudioDevice::set_volume(VoiceId voice, float volume) {
    Impl& s = *impl_;
    auto it = s.voices.find(voice);
    if (it == s.voices.end()) return;
    Voice& v = it->second;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    if (s.owns_channel(voice, v)) Mix_Volume(v.channel, s.mixer_volume(v));
}

void AudioDevice::set_pitch(VoiceId voice, float pitch) {
    Impl& s = *impl_;
    auto it = s.voices.find(voice);
    if (it == s.voices.end()) return;
    Voice& v = it->second;
    v.pitch = std::max(pitch, 0.0f);
    // Within one step the sound goes on unchanged: 1.00 and 1.02 both give key 20, though update()
    // advances time by the exact pitch.
    if (!s.device || pitch_key(v.pitch) == v.key) return;
    // Another rendition: continue it from where the voice has got to.
    s.stop_sound(voice, v);
    // Does nothing for a paused voice; set_paused(false) then finds no channel to resume and
    // starts from the played position.
    s.start_sound(voice, v);
}

void AudioDevice::set_paused(VoiceId voice, bool paused) {
    Impl& s = *impl_;
    auto it = s.voices.find(voice);
    if (it == s.voices.end() || it->second.paused == paused) return;
    Voice& v = it->second;
    v.paused = paused;
    if (!s.device) return;
    if (paused) {
        if (s.owns_channel(voice, v)) Mix_Pause(v.channel);
    } else if (s.owns_channel(voice, v) && Mix_Paused(v.channel)) {
        Mix_Resume(v.channel);
    } else {
        s.stop_sound(voice, v);
        s.start_sound(voice, v);
    }
}

bool AudioDevice::is_playing(VoiceId voice) const {
    auto it = impl_->voices.find(voice);
    return it != impl_->voices.end() && !it->second.paused;
}

bool AudioDevice::is_paused(VoiceId voice) const {
    auto it = impl_->voices.find(voice);
    return it != impl_->voices.end() && it->second.paused;
}

double AudioDevice::position(VoiceId voice) const {
    auto it = impl_->voices.find(voice);
    return it == impl_->voices.end() ? 0.0 : it->second.played;
}

std::size_t AudioDevice::voice_count() const {
    return impl_->voices.size();
}

void AudioDevice::update(double real_dt) {
    Impl& s = *impl_;
    // Written as a negation so that NaN as well as negative steps count as 0.
    if (!(real_dt > 0)) real_dt = 0;
    for (auto it = s.voices.begin(); it != s.voices.end();) {
        VoiceId id = it->first;
        Voice& v = it->second;
        if (!v.paused && v.pitch > 0) {
            v.played += real_dt * v.pitch;
            const double length = v.clip->length;
            if (v.loop) {
                // A 2 s loop at 1.9 s advanced by 0.25 s lands at 0.15 s. The length check keeps
                // fmod from dividing by zero, which would give NaN.
                if (length > 0) v.played = std::fmod(v.played, length);
            } else if (v.played + kEndTolerance >= length) {
                // Must come before the erase, which by itself would neither halt the channel nor
                // free the tail.
                s.stop_sound(id, v);
                it = s.voices.erase(it);
                continue;
            }
        }
        // A loop restarted part way through goes on with the whole clip once its tail is done.
        if (v.loop_after_tail && !v.paused) {
            bool tail_done = !s.owns_channel(id, v) || !Mix_Playing(v.channel);
            if (tail_done) {
                // Also clears loop_after_tail, so the handover runs once per restart.
                s.stop_sound(id, v);
                Rendition* r = s.rendition(*v.clip, v.key);
                int ch = r->chunk ? s.play_on_free_channel(r->chunk, -1, s.mixer_volume(v)) : -1;
                if (ch >= 0) {
                    v.channel = ch;
                    s.channel_owner[ch] = id;
                }
            }
        }
        ++it;
    }
}

void AudioDevice::set_master_mute(bool muted) {
    Impl& s = *impl_;
    s.muted = muted;
    if (!s.device) return;
    for (auto& [id, v] : s.voices) {
        if (s.owns_channel(id, v)) Mix_Volume(v.channel, s.mixer_volume(v));
    }
}

bool AudioDevice::master_muted() const {
    return impl_->muted;
}

// Looked up on every call, so it follows a change of the current world.
AudioDevice& audio() {
    return World::current().services().get<AudioDevice>();
}

}  // namespace engine::audio
