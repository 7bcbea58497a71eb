#pragma once
// The level-won panel: shows the goals and results, animates the earned ticks one after the
// other, lights a star per tick and keeps the level's best star count in the star strings.
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class level_success : public engine::NodeScript {
    ENGINE_SCRIPT(level_success)
  public:
    // 0 score reached, 1 bonus bullets reached, 2 high rings reached, 3 time kept.
    std::vector<engine::NodeRef> ticks;
    std::vector<engine::NodeRef> stars;
    std::vector<engine::NodeRef> btns_to_activate;
    engine::ScriptRef<engine::Text> score_req_text;
    engine::ScriptRef<engine::Text> miss_bullets_text;
    engine::ScriptRef<engine::Text> more_than_rings_text;
    engine::ScriptRef<engine::Text> more_than_rings_no_text;
    engine::ScriptRef<engine::Text> remaining_time;
    engine::ScriptRef<engine::Text> coins;
    engine::ScriptRef<engine::Text> total_scores;
    int star_counter = 0;
    engine::NodeRef sound_player;
    int level_no = 0;
    // False only while a won level's tick animation runs.
    static inline bool is_effect_completed = true;

    void set_game_values(bool is_score_reached, bool is_more_rings_reached,
                         bool is_add_bullets_reached, bool is_time_saved, int total_score,
                         int coins_earned);
    engine::Task mark_the_ticks();
    void set_stars(int number_of_stars);

  protected:
    void on_start() override;
};

}  // namespace game
