/*
 * Gives a target its value and handles its removal. bullet_hit_at only reports score_made;
 * bullet_hit_score adds the score it is handed to the level controller, spawns the explosion and
 * destroys the node, so a hit takes effect in the second call.
 */
#include "game/level/target_controller.h"

#include "engine/core/scene_file.h"
#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/InGameGUI.h"

namespace game {

void target_controller::on_start() {
    center_transform = &node();
}

int target_controller::bullet_hit_at(glm::vec3) {
    return score_made;
}

void target_controller::bullet_hit_score(int score) {
    if (engine::SceneNode* gui = tagged(tags::ingamegui))
        if (auto* controller = gui->get_script<InGameGUI>()) controller->add_score(score);
    // A target without an effect still scores and goes away rather than staying hittable.
    if (explosion) engine::instantiate(explosion, transform().position(), transform().rotation());
    // The default value of 8 still plays the smash; a score of 9 or more does not.
    if (score <= 8) send_voice(msg::play_bottle_smash);
    // Comes last because the explosion takes its position and rotation from this node.
    engine::world().destroy(&node());
}

}  // namespace game

using game::target_controller;
ENGINE_REGISTER(target_controller, engine::NodeScript) {
    r.field("score_made", &target_controller::score_made);
    r.field("explosion", &target_controller::explosion);
    r.field("center_transform", &target_controller::center_transform);
    r.method<&target_controller::bullet_hit_at>("bullet_hit_at");
    r.method<&target_controller::bullet_hit_score>("bullet_hit_score");
}
