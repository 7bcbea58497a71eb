#pragma once
// End state of a level, on the level controller node: records the first end decision,
// plays its voice line and, 1.5 s of game time later, hands the last status written to the
// level controller ("game_is_ended").
#include "engine/core/node.h"

namespace game {

class GameManager : public engine::NodeScript {
    ENGINE_SCRIPT(GameManager)
  public:
    // Process-wide: the level to play, level scenes started in this run, waves done.
    static inline int level_no = 0;
    static inline int level_start_count = 0;
    static inline bool waves_completed = false;

    bool game_end_called = false;
    bool is_game_status = false;  // true = won

    void player_dead();
    void game_lost_called();
    void game_win_called();
    void battle_end_called();
    // Acts once per level; callers write the status before calling.
    void call_game_end();
    void send_msg_for_game_end();
    bool is_game_ended() const { return game_end_called; }

  protected:
    void on_create() override;
};

}  // namespace game
