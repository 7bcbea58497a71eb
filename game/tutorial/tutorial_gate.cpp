/*
 * Decides once, at node start, whether the node stays active, from the level number, the game mode
 * and the stored tutorial flag.
 */
#include "game/tutorial/tutorial_gate.h"

#include <algorithm>

#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/level/GameManager.h"
#include "game/progress/game_data.h"

namespace game {

// With levels {1}, level 1 in mode 0 and not done gives true; level 2, mode 1 or done gives false.
bool tutorial_gate::keeps(int level, int game_mode, bool tutorial_done) const {
    return game_mode != 1 && !tutorial_done &&
           std::find(levels.begin(), levels.end(), level) != levels.end();
}

void tutorial_gate::on_start() {
    const bool done = engine::prefs().get(keys::tutorial) == 1;
    if (!keeps(GameManager::level_no, game_data::Instance()->gameMode, done))
        node().set_active(false);
}

}  // namespace game

using game::tutorial_gate;
ENGINE_REGISTER(tutorial_gate, engine::NodeScript) {
    r.field("levels", &tutorial_gate::levels);
}
