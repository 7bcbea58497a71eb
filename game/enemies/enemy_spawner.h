#pragma once
// Brings in soldiers in waves: whenever the live soldiers have fallen to `min_enemies`, it
// clones a random number of them, one per frame, at the level's spawn points in order. It
// also keeps the process-wide rocket allowance of the player's rocket launcher.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/node.h"

namespace game {

class InGameGUI;
class array_start_pos;

class enemy_spawner : public engine::NodeScript {
    ENGINE_SCRIPT(enemy_spawner)
  public:
    // Grows by the stored "saved_missiles" at every level start; never reset.
    static inline int max_rockets = 0;

    std::vector<int> number_of_waves;
    engine::TemplateRef soldier;
    int min_enemies = 0;
    engine::ScriptRef<array_start_pos> start_positions_script;
    int counter = 0;
    bool can_gen_enemies = false;
    int number_to_generate = 0;
    int start_rand = 0;
    int max_start_pos = 0;
    bool waves_completed = false;
    int current_wave = 0;
    int max_waves = 0;
    int level_no = 0;
    std::vector<int> max_number_of_waves;
    int max_of_wave = 0;
    engine::ScriptRef<InGameGUI> gui_script;

  protected:
    void on_create() override;
    void on_start() override;
    void on_update() override;

  private:
    void clone_next();

    bool soldier_usable_ = false;  // the template exists and there is a spawn point
};

}  // namespace game
