#pragma once
// The golden bullet's sounds: fire, flight and hit, from a source on a child node that is
// set loose at launch so the sounds outlive the bullet.
#include "engine/audio/audio_source.h"
#include "engine/core/node.h"

namespace game {

class golden_bullet_sounds : public engine::NodeScript {
    ENGINE_SCRIPT(golden_bullet_sounds)
  public:
    engine::ClipRef bullet_fire_sound;
    engine::ClipRef bullet_moving_sound;
    engine::ClipRef bullet_hit_sound;
    engine::ScriptRef<engine::AudioSource> audio_player;

    void play_fire_sound();
    void play_moving_sound();
    void play_hit_sound();

  protected:
    void on_start() override;

  private:
    // The source, when the scene's bullet settings let the golden bullet sound.
    engine::AudioSource* audible() const;
};

}  // namespace game
