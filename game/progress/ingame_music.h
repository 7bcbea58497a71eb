#pragma once
// The music source of a scene: plays before the first frame; change_music picks a track.
#include "engine/core/assets.h"
#include "engine/core/node.h"

namespace game {

class ingame_music : public engine::NodeScript {
    ENGINE_SCRIPT(ingame_music)
  public:
    engine::ClipRef clip1;
    engine::ClipRef clip2;

    void change_music(int track);

  protected:
    void on_start() override;
};

}  // namespace game
