#pragma once
// The level clock: counts the level's time limit down in game time (so it stands still
// during the briefing and a pause) and redraws the level controller's time once a second.
#include "engine/core/node.h"

namespace game {

class InGameGUI;
class array_start_pos;

class time_controller : public engine::NodeScript {
    ENGINE_SCRIPT(time_controller)
  public:
    float total_time = 90;  // seconds left
    float init_time = 0;    // game-time instants
    float end_time = 0;
    float time_change_at = 0;  // next whole second to display
    bool is_game_ended = false;
    engine::ScriptRef<InGameGUI> gui_script;
    engine::ScriptRef<array_start_pos> pos_script;

    // Seconds left stay within this bound (about eleven days) so the clock stays finite.
    static constexpr float kMaxSecondsLeft = 1e6f;
    void add_time(float seconds);

  protected:
    void on_enable() override;
    void on_start() override;
    void on_update() override;

  private:
    void show(float seconds_left);
};

}  // namespace game
