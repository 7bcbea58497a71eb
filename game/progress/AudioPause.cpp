/*
 * Copies the shared mute flags onto this node's audio source.
 */
#include "game/progress/AudioPause.h"

#include "engine/audio/audio_source.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/progress/GameManager1.h"

namespace game {

void AudioPause::load() {
    // Only the sound flag is read from the preferences here. It is static, so each AudioPause that
    // loads overwrites it for all the others; isMusicMute is used as it stands.
    GameManager1::isSoundMute = engine::prefs().get(keys::Audio) == "yes";
    apply();
}

void AudioPause::apply() {
    if (auto* source = node().get_script<engine::AudioSource>())
        source->mute = isMusic ? GameManager1::isMusicMute : GameManager1::isSoundMute;
}

}  // namespace game

using game::AudioPause;
ENGINE_REGISTER(AudioPause, engine::NodeScript) {
    r.field("isMusic", &AudioPause::isMusic);
}
