#pragma once
// AudioSource: plays sound clips from its node. One main clip (`clip`, by play()) and any
// number of one-shots may sound at once; volume, pitch and mute apply to all of them and
// changes take effect from the frame they are made in.
//
// Timing follows real time at the source's pitch, whatever the time scale: a 1 s clip at
// pitch 0.5 plays for 2 s of real time, also while the game is paused. A 1 s clip started in
// any step of frame N is playing through frame N+59 and over from frame N+60 (at 60 frames a
// second). Headless runs time sounds exactly as runs with speakers. A muted source plays
// silently: it records its plays and is_playing() follows the clips as usual.
//
// Every play is recorded on the journal channel "sounds" as
// {"clip": name, "volume": source volume x one-shot volume, "node": node path}.
//
// The sound backend's update() is driven from here: while a world has sources, a system
// advances it at the start of every frame by the real time since the last advance. Nothing
// else should call it.
// Clip names are found in content/sounds and the build's generated sounds, plus any folder
// added to the backend.
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/assets.h"
#include "engine/core/script.h"

namespace engine {

class AudioClock;

class AudioSource : public NodeScript {
    ENGINE_SCRIPT(AudioSource)
  public:
    ClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    bool loop = false;  // read when the main clip starts
    bool playOnAwake = true;

    // (Re)starts the main clip from its beginning; one-shots go on.
    void play();
    // Stops the main clip and every one-shot.
    void stop();
    void play_one_shot(const ClipRef& clip, float volume = 1);
    void play_one_shot_clip(const std::string& clip) { play_one_shot(ClipRef{clip}, 1); }
    bool is_playing() const;
    // Seconds into the main clip (into the current pass of a loop); 0 when it is not playing.
    double time() const;

  protected:
    void on_create() override;
    void on_enable() override;
    void on_start() override;
    void on_disable() override;
    void on_destroy() override;

  private:
    friend class AudioClock;
    struct Voice {
        audio::AudioDevice::VoiceId id;
        float scale;  // one-shot volume; 1 for the main clip
        bool main;
    };
    audio::AudioDevice::VoiceId start_voice(const std::string& name, float scale, bool looping,
                                            bool main);
    float voice_volume(const Voice& v) const;
    // Hands changed volume, pitch or mute to the playing voices; forgets ended ones.
    void refresh();

    AudioClock* clock_ = nullptr;
    std::vector<Voice> voices_;
    float sent_volume_ = 1, sent_pitch_ = 1;
    bool sent_mute_ = false;
};

}  // namespace engine
