/*
 * Drives the AudioSource on its own node and does nothing when the node has none.
 */
#include "game/progress/ingame_music.h"

#include "engine/audio/audio_source.h"

namespace game {

void ingame_music::on_start() {
    if (auto* source = node().get_script<engine::AudioSource>()) source->play();
}

void ingame_music::change_music(int track) {
    auto* source = node().get_script<engine::AudioSource>();
    if (!source) return;
    // The old clip is stopped before the swap and play() starts the new one; a track other than 1
    // gives clip2.
    source->stop();
    source->clip = track == 1 ? clip1 : clip2;
    source->play();
}

}  // namespace game

using game::ingame_music;
ENGINE_REGISTER(ingame_music, engine::NodeScript) {
    r.field("clip1", &ingame_music::clip1);
    r.field("clip2", &ingame_music::clip2);
    r.method<&ingame_music::change_music>("change_music");
}
