#pragma once
// The privacy "i" button: slides the privacy-policy button out and back.
#include "engine/core/node.h"

namespace game {

class i_button_listner_script : public engine::NodeScript {
    ENGINE_SCRIPT(i_button_listner_script)
  public:
    engine::NodeRef privacy_policy_button;  // carries an Animator with "move_out", "move_back"
    bool alter = false;

    void i_button_listner();
};

}  // namespace game
