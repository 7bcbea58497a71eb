/*
 * Plays the click sound once, at volume 1, through the AudioSource on its own node; without one,
 * Click does nothing.
 */
#include "game/presentation/play_fx.h"

#include "engine/audio/audio_source.h"

namespace game {

void play_fx::Click() {
    if (auto* source = node().get_script<engine::AudioSource>())
        source->play_one_shot(click_sound, 1);
}

}  // namespace game

using game::play_fx;
ENGINE_REGISTER(play_fx, engine::NodeScript) {
    r.field("click_sound", &play_fx::click_sound);
    r.method<&play_fx::Click>("Click");
}
