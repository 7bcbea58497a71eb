#pragma once
// A World's sound device (see Services): clips found by name in search folders, and voices that
// play them. A voice's life is driven by update()'s real time, never by the sound card, so a
// headless run and a run with speakers agree on when every sound ends.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine::audio {

struct ClipInfo {
    std::string name;
    float length_seconds = 0;
};

class AudioDevice {
  public:
    using VoiceId = uint32_t;

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Headless opens no sound device; everything else (lengths, timing) behaves the same. When no
    // device can be opened the device falls back to headless with one info line in the log.
    // Returns whether sound is actually audible (a device is open). Reopening closes first.
    // Only one AudioDevice in the process may hold the sound card at a time.
    bool open(bool headless);
    // Stops every voice and forgets the loaded clips; search folders are kept.
    void close();
    bool has_device() const;

    // Folders are searched in the order they were added.
    void add_search_dir(std::filesystem::path dir);
    // "sfx/shot" finds "<dir>/sfx/shot.wav" or "<dir>/sfx/shot.ogg"; the result is cached. The
    // length comes from the decoded samples.
    std::optional<ClipInfo> load_clip(const std::string& name);

    // Loads the clip if needed. Returns 0 when the clip is unknown. Volume is clamped to 0..1;
    // pitch (negative counts as 0) scales both playback speed and tone, and a voice at pitch 0
    // never advances.
    VoiceId play(const std::string& clip, float volume, float pitch, bool loop);
    // All of these ignore ids that are unknown or have ended.
    void stop(VoiceId voice);
    void stop_all();
    void set_volume(VoiceId voice, float volume);
    void set_pitch(VoiceId voice, float pitch);
    // A paused voice keeps its place and does not advance; it is not playing until resumed.
    void set_paused(VoiceId voice, bool paused);
    bool is_playing(VoiceId voice) const;
    bool is_paused(VoiceId voice) const;
    // Seconds into the clip (for a loop, into the current pass); 0 for unknown ids.
    double position(VoiceId voice) const;
    // Voices that exist (playing or paused).
    std::size_t voice_count() const;

    // Advances every unpaused voice by real_dt * pitch; a one-shot ends when it reaches the end of
    // its clip, a loop wraps.
    void update(double real_dt);

    void set_master_mute(bool muted);
    bool master_muted() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The sound device of the current World.
AudioDevice& audio();

}  // namespace engine::audio
