#pragma once
// The tutorial's aim watcher: once the crosshair first rests on a target while the chain
// shows its steady-aim panel, it freezes the player's aim there (so the first shot hits) and
// moves the tutorial to its aim panel. The aim is handed back once that shot has been fired.
#include "engine/core/node.h"

namespace game {

class InGameGUI;
class MouseLook;
class ingame_tutorial;

class check_shoot_tut : public engine::NodeScript {
    ENGINE_SCRIPT(check_shoot_tut)
  public:
    bool is_hitted = false;
    engine::ScriptRef<MouseLook> mouse_look_script;
    engine::ScriptRef<ingame_tutorial> in_game_tut_script;

  protected:
    void on_start() override;
    void on_update() override;

  private:
    // Time to read the steady-aim panel before a crosshair already on a board moves past it.
    static constexpr double kReadSeconds = 2.5;
    bool watching();
    double steady_panel_since_ = -1;
    engine::ScriptRef<InGameGUI> gui_;
    int bullets_when_held_ = 0;
    bool released_ = false;
};

}  // namespace game
