#pragma once
// On the golden bullet's camera: once the bullet has arrived, the camera flies back to the
// player facing the bullet, and the golden bullet cinematic ends when it gets there.
#include "engine/core/node.h"

namespace game {

class goBack_to_player : public engine::NodeScript {
    ENGINE_SCRIPT(goBack_to_player)
  public:
    bool start_going_back = false;
    float speed = 100;  // units per second of game time
    engine::NodeRef target_obj;
    engine::NodeRef player_trans;  // the node tagged "Player" unless the scene sets it

    void start_backing(engine::SceneNode* look_at);

  protected:
    void on_start() override;
    void on_update() override;

  private:
    void find_player();
};

}  // namespace game
