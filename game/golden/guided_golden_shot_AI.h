#pragma once
// The battle's turn manager, on the node tagged "AI_Manager". Each start of the battle scene
// is one turn of a process-wide count: on odd counts the player aims and shoots; on even
// counts the player's controls hide and the bot's look script aims and fires through the
// player's input relay. Once the turn's shot has been settled it records the turn's score,
// then starts the next turn, or after the last one shows the battle's result.
#include <vector>

#include "engine/camera/first_person_controller.h"
#include "engine/core/node.h"
#include "engine/ui/graphics.h"
#include "game/progress/ShootingPlayer.h"

namespace game {

class MouseLook;
class MouseLook_AI;
class InGameGUI;

class guided_golden_shot_AI : public engine::NodeScript {
    ENGINE_SCRIPT(guided_golden_shot_AI)
  public:
    engine::NodeRef time_controller;
    std::vector<engine::NodeRef> objs_to_disable;
    static inline bool is_auto_shot = false;
    engine::NodeRef player;
    int game_mode = 0;
    engine::ScriptRef<MouseLook> mouse_look_script;
    engine::ScriptRef<MouseLook_AI> mouse_look_AI_script;
    engine::NodeRef battle_round_panel;
    engine::NodeRef cross_hair;
    engine::ScriptRef<engine::Text> current_round_text;
    int current_round = 1;

    // The battle's result panel and what it shows; scene values.
    engine::NodeRef result_panel;
    engine::ScriptRef<engine::Text> result_title_text;
    engine::ScriptRef<engine::Text> player_score_text;
    engine::ScriptRef<engine::Text> opponent_score_text;
    engine::ScriptRef<engine::Text> turn_text;   // whose turn, shown on the battle panel
    engine::ScriptRef<engine::Text> clock_text;  // the level clock, on the battle panel
    engine::NodeRef battle_panel;                // holds the two; put away under the result
    float seconds_between_turns = 1.5f;

    // The two sides of the running battle; they outlive the reloads of the scene between
    // turns and start afresh on the first turn.
    static inline ShootingPlayer player_side;
    static inline ShootingPlayer opponent_side;

    // The turn of the process-wide count `turn`: the player's on odd counts.
    static bool is_player_turn(int game_mode, int turn) { return game_mode != 1 || turn % 2 == 1; }
    // The bot's own turn number (1, 2, 3...) on an even count.
    static int bot_turn(int turn) { return turn / 2; }
    // The round (0-based) a turn belongs to.
    static int round_of(int turn) { return (turn - 1) / 2; }

    void start_your_behaviour();
    void play_golden_shot(engine::NodeRef target);
    engine::Task bot_shot();
    engine::Task hide_round_panel();
    engine::Task end_turn();

  protected:
    void on_start() override;
    void on_update() override;
    void on_disable() override;

  private:
    void show_objs(bool show);
    void take_player_scripts();
    void set_player_control(bool enabled);
    bool turn_is_settled() const;
    void show_result();

    engine::ScriptRef<engine::FirstPersonController> controller_;
    engine::ScriptRef<InGameGUI> gui_;
    bool turn_started_ = false;
    bool turn_ending_ = false;
    bool shooting_ = false;
};

}  // namespace game
