/*
 * Animates a node's scale from a start factor to a final one, driven by incrementStep running from
 * 0 to 1. The first showing is started by on_start and later ones by on_enable, with first_time
 * telling them apart. begin_show resets the scale and the step, and on_update then advances both
 * until the step reaches 1.
 */
#include "game/presentation/popup_scaling.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_file.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/progress/GameManager1.h"

namespace game {

void popup_scaling::on_start() {
    // Cleared here so that on_enable, which skipped the first showing, handles the ones after it.
    first_time = false;
    once = false;
    show_next(false);
    if (QuickSlideOnShow) begin_show();
}

void popup_scaling::on_enable() {
    if (first_time) return;  // the first showing starts before the first frame
    once = false;
    show_next(false);
    targetToReach = transform().local_position();
    if (QuickSlideOnShow) begin_show();
}

void popup_scaling::show_next(bool visible) {
    for (const engine::NodeRef& n : next_obj)
        if (engine::SceneNode* obj = n.get()) obj->set_active(visible);
}

void popup_scaling::begin_show() {
    start_scale = glm::vec3(initial_scale_factor);
    transform().set_local_scale(start_scale);
    incrementStep = 0;
    // Leaving here skips the clip lookup, so sound_time keeps the value it had.
    if (!is_sound_depended || GameManager1::isSoundMute || !hit_sound) return;
    engine::SceneNode* player = sound_player.get() ? sound_player.get() : &node();
    if (auto* source = player->get_script<engine::AudioSource>())
        source->play_one_shot(hit_sound, 1);
    if (auto clip = engine::audio::audio().load_clip(hit_sound.name))
        sound_time = clip->length_seconds;
}

void popup_scaling::scale_toward_final() {
    const glm::vec3 now = transform().local_scale();
    // Blends from the current scale, not from start_scale, so successive calls compound: toward 1
    // with a curve value of 0.5, the scale goes 0, 0.5, 0.75. How fast it grows thus depends on
    // the number of frames as well as on the step.
    transform().set_local_scale(
        glm::mix(now, glm::vec3(final_scale_factor), curve.evaluate(incrementStep)));
}

void popup_scaling::on_update() {
    // A finished pop-up costs nothing more per frame until begin_show puts the step back to 0.
    if (incrementStep >= 1) return;
    if (incrementStep >= 0.5f && !once) {
        once = true;
        show_next(true);
    }
    // A paused screen has frames of zero length; the pop-up still has to open there.
    if (engine::game_time().time_scale() <= 0.1f) {
        // A fixed step replaces the missing frame time: with zero-length frames the pop-up
        // completes in about 34 updates.
        incrementStep += 0.03f;
        scale_toward_final();
    }
    scale_toward_final();
    const auto dt = static_cast<float>(engine::game_time().delta_time());
    // Without its sound (muted, or no clip) a sound-timed pop-up runs at `speed`.
    if (sound_timed()) {
        // Dividing by the clip length makes the step reach 1 as the sound ends. For a 2 second
        // clip and a 0.02 second frame it grows by 0.01, so 0.3 comes after 0.6 seconds.
        // sound_timed has already ruled out a zero length.
        incrementStep += dt / sound_time;
        if (incrementStep >= 0.3f && !once) {
            once = true;
            const glm::vec3 p = transform().position();
            if (sound_end_effect)
                engine::instantiate(sound_end_effect, glm::vec3(p.x, p.y, instantiate_z_pos),
                                    glm::quat(1, 0, 0, 0));
        }
    } else {
        // Here speed is the inverse of the duration: 1 takes one second, 2 takes half a second.
        incrementStep += speed * dt;
    }
    // Interpolating toward the end never lands on it, so the last step does.
    if (incrementStep >= 1) transform().set_local_scale(glm::vec3(final_scale_factor));
}

}  // namespace game

using game::popup_scaling;
ENGINE_REGISTER(popup_scaling, engine::NodeScript) {
    r.field("curve", &popup_scaling::curve);
    r.field("speed", &popup_scaling::speed);
    r.field("targetToReach", &popup_scaling::targetToReach);
    r.field("currentPosition", &popup_scaling::currentPosition);
    r.field("incrementStep", &popup_scaling::incrementStep);
    r.field("QuickSlideOnShow", &popup_scaling::QuickSlideOnShow);
    r.field("quickSlideDistance", &popup_scaling::quickSlideDistance);
    r.field("first_time", &popup_scaling::first_time);
    r.field("next_obj", &popup_scaling::next_obj);
    r.field("once", &popup_scaling::once);
    r.field("start_scale", &popup_scaling::start_scale);
    r.field("final_scale", &popup_scaling::final_scale);
    r.field("initial_scale_factor", &popup_scaling::initial_scale_factor);
    r.field("final_scale_factor", &popup_scaling::final_scale_factor);
    r.field("is_sound_depended", &popup_scaling::is_sound_depended);
    r.field("hit_sound", &popup_scaling::hit_sound);
    r.field("sound_player", &popup_scaling::sound_player);
    r.field("sound_time", &popup_scaling::sound_time);
    r.field("sound_end_effect", &popup_scaling::sound_end_effect);
    r.field("instantiate_z_pos", &popup_scaling::instantiate_z_pos);
}
