/*
 * Flips between two animator states on each press, with alter remembering which comes next.
 */
#include "game/promo/i_button_listner_script.h"

#include "engine/anim/animator.h"

namespace game {

void i_button_listner_script::i_button_listner() {
    engine::SceneNode* button = privacy_policy_button.get();
    engine::Animator* animator = button ? button->get_script<engine::Animator>() : nullptr;
    const bool out = alter;
    if (animator) {
        // The two flags are set as opposites: with alter false, move_back becomes true and
        // move_out false, and the next press reverses both. alter flips even without an animator.
        animator->set_bool("move_back", !out);
        animator->set_bool("move_out", out);
    }
    alter = !out;
}

}  // namespace game

using game::i_button_listner_script;
ENGINE_REGISTER(i_button_listner_script, engine::NodeScript) {
    r.field("privacy_policy_button", &i_button_listner_script::privacy_policy_button);
    r.field("alter", &i_button_listner_script::alter);
    r.method<&i_button_listner_script::i_button_listner>("i_button_listner");
}
