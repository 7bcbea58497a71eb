#pragma once
// The level start: picks the environment of the chosen level (or a random battle
// environment), clones it with its level definition, places the level's soldiers, freezes
// the game behind the briefing and starts play when the player taps start.
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class array_start_pos;

class game_starter : public engine::NodeScript {
    ENGINE_SCRIPT(game_starter)
  public:
    // Environment templates by level number (entry 0 is never used) and where they go.
    std::vector<engine::TemplateRef> env_array;
    std::vector<engine::NodeRef> env_array_pos;
    std::vector<engine::TemplateRef> battle_env_array;
    // Soldier templates; the level definition's `level_elements` index into this list.
    std::vector<engine::TemplateRef> enemy_templates;
    engine::NodeRef start_panel;
    engine::NodeRef ingame_panel;
    engine::NodeRef tap_start_battle_panel;
    engine::NodeRef Battle_panel;
    engine::NodeRef time_controller_go;
    engine::NodeRef add_bullets;
    engine::ScriptRef<engine::Text> level_show_text;
    engine::ScriptRef<engine::Text> require_score_text;
    engine::ScriptRef<engine::Text> save_bullets_text;
    engine::ScriptRef<engine::Text> more_then_rings_text;
    engine::ScriptRef<engine::Text> more_then_ring_no_text;
    engine::ScriptRef<engine::Text> remaining_time;
    std::vector<engine::NodeRef> objs_disable;
    bool play_it_is = false;  // the scene already holds a hand-placed environment

    int level_no = 0;
    int game_mode = 0;  // 0 level, 1 battle
    bool is_game_started = false;
    bool once_called = false;
    engine::ScriptRef<array_start_pos> pos_script;

    void start_the_game();
    void objs_to_disable();

  protected:
    void on_create() override;
    void on_enable() override;
    void on_start() override;

  private:
    void place_soldiers();
};

}  // namespace game
