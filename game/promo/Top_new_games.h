#pragma once
// The top-new-games button: opens one of the publisher's newest games, or its more-games
// page while the catalogue has none in the drawn slot.
#include "engine/core/node.h"

namespace game {

class Top_new_games : public engine::NodeScript {
    ENGINE_SCRIPT(Top_new_games)
  public:
    engine::NodeRef ads_obj;

    void open_top_new_game();

  protected:
    void on_start() override;
};

}  // namespace game
