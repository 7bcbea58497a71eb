/*
 * Sets one named clip to speed 0.3 at start, so a one-second clip takes about 3.3 seconds. A node
 * without an Animation or without that clip is left alone.
 */
#include "game/presentation/animation_acc_time.h"

#include "engine/anim/animation.h"

namespace game {

void animation_acc_time::on_start() {
    engine::SceneNode* holder = anim_com.get() ? anim_com.get() : &node();
    if (auto* anim = holder->get_script<engine::Animation>())
        if (anim->has_clip(animation_name)) anim->set_speed(animation_name, 0.3f);
}

}  // namespace game

using game::animation_acc_time;
ENGINE_REGISTER(animation_acc_time, engine::NodeScript) {
    r.field("anim_com", &animation_acc_time::anim_com);
    r.field("animation_name", &animation_acc_time::animation_name);
}
