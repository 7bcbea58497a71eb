/*
 * Gives the board's centre node the head tag at start; a board with no centre set is passed over
 * silently.
 */
#include "game/level/cal_board_score.h"

#include "game/core/names.h"

namespace game {

void cal_board_score::on_start() {
    if (engine::SceneNode* centre = center_trans.get()) centre->set_tag(tags::head);
}

}  // namespace game

using game::cal_board_score;
ENGINE_REGISTER(cal_board_score, engine::NodeScript) {
    r.field("center_trans", &cal_board_score::center_trans);
    r.field("distance_trans", &cal_board_score::distance_trans);
}
