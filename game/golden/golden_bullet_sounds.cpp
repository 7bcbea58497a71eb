/*
 * Plays each sound as a one-shot on a single shared source, after asking the bullet settings
 * whether sound is on. The source is detached on start and destroyed shortly after the hit, so
 * play_hit_sound has to come last.
 */
#include "game/golden/golden_bullet_sounds.h"

#include "engine/core/world.h"
#include "game/golden/bullet_manager.h"

namespace game {

// Without this detachment the source would be destroyed along with the bullet, cutting off the hit
// sound.
void golden_bullet_sounds::on_start() {
    if (engine::AudioSource* source = audio_player.get()) source->node().set_parent(nullptr);
}

// Null means either that sound is switched off or that there is no source; callers treat both as
// silence.
engine::AudioSource* golden_bullet_sounds::audible() const {
    return bullet_manager::Instance()->is_sound_on ? audio_player.get() : nullptr;
}

void golden_bullet_sounds::play_fire_sound() {
    if (engine::AudioSource* source = audible()) source->play_one_shot(bullet_fire_sound, 1);
}

void golden_bullet_sounds::play_moving_sound() {
    if (engine::AudioSource* source = audible()) source->play_one_shot(bullet_moving_sound, 1);
}

void golden_bullet_sounds::play_hit_sound() {
    if (engine::AudioSource* source = audible()) {
        // Ends whatever is still sounding from the flight and clears clip and loop, so only the
        // hit is heard.
        if (source->is_playing()) source->stop();
        source->clip = {};
        source->loop = false;
        source->play_one_shot(bullet_hit_sound, 1);
    }
    // The source was set loose from the bullet, so it goes away with the hit even when the
    // golden bullet is silent; otherwise every silent shot would leave a node behind.
    if (engine::AudioSource* source = audio_player.get())
        engine::world().destroy(&source->node(), 0.5);
}

}  // namespace game

using game::golden_bullet_sounds;
ENGINE_REGISTER(golden_bullet_sounds, engine::NodeScript) {
    r.field("bullet_fire_sound", &golden_bullet_sounds::bullet_fire_sound);
    r.field("bullet_moving_sound", &golden_bullet_sounds::bullet_moving_sound);
    r.field("bullet_hit_sound", &golden_bullet_sounds::bullet_hit_sound);
    r.field("audio_player", &golden_bullet_sounds::audio_player);
    r.method<&golden_bullet_sounds::play_fire_sound>("play_fire_sound");
    r.method<&golden_bullet_sounds::play_moving_sound>("play_moving_sound");
    r.method<&golden_bullet_sounds::play_hit_sound>("play_hit_sound");
}
