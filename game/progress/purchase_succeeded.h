#pragma once
// The receiver of bought coins on the services node: the purchase service calls
// set_coins_value once a coin pack has been paid, and purchase_failed when the store
// refused it ("fail") or the player cancelled it ("cancel"). Both tell the coin-pack panel
// that is waiting for the answer.
#include <string>

#include "engine/core/node.h"

namespace game {

class purchase_succeeded : public engine::NodeScript {
    ENGINE_SCRIPT(purchase_succeeded)
  public:
    int scene_no = 0;  // build position of the last loaded scene

    void set_coins_value(int coins);
    void purchase_failed(const std::string& answer);

  protected:
    void on_create() override;
    void on_update() override;

  private:
    int seen_scene_id_ = -1;
};

}  // namespace game
