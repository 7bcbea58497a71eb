/*
 * Runs a popup from shown to hidden: enabling the node plays anim_name and starts a wait of the
 * clip's length, after which the node is switched off. set_text fills in the result, and for a
 * miss replaces both the clip and the wait.
 */
#include "game/level/on_enable_anim.h"

#include <glm/gtc/quaternion.hpp>

#include "game/core/names.h"
#include "game/core/script_support.h"

namespace game {

void on_enable_anim::on_create() {
    if (!anim) anim = node().get_script<engine::Animation>();
}

void on_enable_anim::on_start() {
    if (!text_mesh) text_mesh = node().get_script<engine::WorldText>();
}

void on_enable_anim::on_enable() {
    play_and_wait(anim_name);
}

// Without an Animation the length stays 0, so the popup hides after a zero wait.
void on_enable_anim::play_and_wait(const std::string& clip) {
    float length = 0;
    if (engine::Animation* a = anim.get()) {
        a->cross_fade(clip);
        length = a->length(clip);
    }
    start_task(&on_enable_anim::wait_for_animation, length);
}

engine::Task on_enable_anim::wait_for_animation(float seconds) {
    co_await engine::wait_seconds(seconds);
    node().set_active(false);
}

void on_enable_anim::set_text(int points) {
    // Looked up here too, so the text can be set even if on_start has not run yet.
    if (!text_mesh) text_mesh = node().get_script<engine::WorldText>();
    engine::WorldText* text = text_mesh.get();
    if (!text) return;
    if (points == 0) {
        // A miss restarts the popup with its own clip and its own wait.
        if (engine::Animation* a = anim.get()) a->stop();
        // The wait begun by on_enable would otherwise hide the popup when the first clip's time is
        // up, cutting the miss clip short.
        stop_task(calls::wait_for_animation);
        transform().set_local_rotation(glm::quat(1, 0, 0, 0));
        play_and_wait("new_missed");
        text->text = translated("You have Missed");
    } else if (points > 10) {
        // A 10 still shows as points; this starts at 11.
        text->text = translated("BullsEye");
    } else {
        text->text = "+" + std::to_string(points) + " " + translated("points");
    }
}

}  // namespace game

using game::on_enable_anim;
ENGINE_REGISTER(on_enable_anim, engine::NodeScript) {
    r.field("anim", &on_enable_anim::anim);
    r.field("anim_name", &on_enable_anim::anim_name);
    r.field("text_mesh", &on_enable_anim::text_mesh);
    r.method<&on_enable_anim::set_text>("set_text");
    r.method<&on_enable_anim::wait_for_animation>("wait_for_animation");
}
