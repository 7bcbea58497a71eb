#pragma once
// On-screen controls that belong to play only (the launcher controls): the Canvas on this
// node draws and takes touches while the level controller plays (Mode 0), and not behind
// the briefing, the pause panel, the store or the result panels. The nodes stay live, so
// scripts that found them by name keep them. Without a level controller the canvas shows.
#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "game/level/InGameGUI.h"

namespace game {

class show_while_playing : public engine::NodeScript {
    ENGINE_SCRIPT(show_while_playing)
  public:
    engine::ScriptRef<engine::Canvas> canvas;  // this node's Canvas when not set

  protected:
    void on_create() override;
    void on_update() override;

  private:
    engine::ScriptRef<InGameGUI> gui_;
    bool looked_ = false;
};

}  // namespace game
