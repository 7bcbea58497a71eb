#pragma once
// Mutes its node's audio source by the process-wide music or sound flag, every frame, so a
// switch pressed in the menu reaches every source at the next frame.
#include "engine/core/node.h"

namespace game {

class AudioPause : public engine::NodeScript {
    ENGINE_SCRIPT(AudioPause)
  public:
    bool isMusic = false;

  protected:
    void on_create() override { load(); }
    void on_start() override { load(); }
    void on_update() override { apply(); }

  private:
    void load();
    void apply();
};

}  // namespace game
