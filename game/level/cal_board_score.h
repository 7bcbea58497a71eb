#pragma once
// A ring board: marks its centre as an aim point ("head") for the golden bullet and the bot.
#include <vector>

#include "engine/core/node.h"

namespace game {

class cal_board_score : public engine::NodeScript {
    ENGINE_SCRIPT(cal_board_score)
  public:
    engine::NodeRef center_trans;
    std::vector<engine::NodeRef> distance_trans;  // ring markers; not used for scoring

  protected:
    void on_start() override;
};

}  // namespace game
