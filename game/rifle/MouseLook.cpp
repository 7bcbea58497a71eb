/*
 * Each physics step moves the view in stages: opening_swing or touch_control shifts the target
 * angles rotationXtemp and rotationYtemp, smooth_and_clamp eases rotationX and rotationY after
 * them, and turn_toward slerps the node's local rotation to match. on_start puts the real limits
 * aside and widens the working ones for the swing. When the swing ends it restores them and sets
 * is_flag_ignore_limit, which hands later steps to touch_control.
 */
#include "game/rifle/MouseLook.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/rect.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/level/GameManager.h"
#include "game/level/InGameGUI.h"
#include "game/level/array_start_pos.h"
#include "game/progress/game_data.h"
#include "game/rifle/rifle_support.h"

namespace game {

namespace {
constexpr float kSwingSpeed = 300;    // degrees per second toward the start yaw
constexpr float kSwingTurnRate = 20;  // turn fraction per second during the swing
constexpr float kTouchTurnRate = 9;   // and under touch control
// At sensitivity 1, a drag of this many pixels moves the target angle by one whole field of view.
constexpr float kPixelsPerFovDegree = 600;
}  // namespace

// Linear in the stat: 1 gives 0.35, 3 gives 0.175 and 5 gives 0. The range 1 to 5 is assumed, not
// enforced.
float MouseLook::noise_x_for(int level, int stability) {
    return level == 1 ? 0.0f : 0.35f - 0.0875f * static_cast<float>(stability - 1);
}

float MouseLook::noise_y_for(int level, int stability) {
    return level == 1 ? 0.0f : 0.2f - 0.05f * static_cast<float>(stability - 1);
}

void MouseLook::on_create() {
    is_flag_ignore_limit = false;
    start_x_rot_value = 35;
}

void MouseLook::on_enable() {
    InGameGUI::is_player_shoot = false;
}

void MouseLook::on_start() {
    if (engine::SceneNode* env = tagged(tags::env)) {
        if (const auto* def = env->get_script<array_start_pos>()) {
            // The vector packs the maximum yaw in x, the minimum in y and the start yaw in z.
            minimumX = def->rot_x_limits.y;
            maximumX = def->rot_x_limits.x;
            start_x_rot_value = def->rot_x_limits.z;
        }
    }
    // Must run before the widening below, or the swing would later restore its own 360 degree
    // range instead of the level's.
    x_min_limit = minimumX;
    x_max_limit = maximumX;
    y_min_limit = minimumY;
    y_max_limit = maximumY;
    // The opening swing turns freely in yaw and does not change pitch.
    minimumX = -360;
    maximumX = 360;
    minimumY = 0;
    maximumY = 40;
    if (engine::SceneNode* gui = tagged(tags::ingamegui))
        level_controller = gui->get_script<InGameGUI>();
    const int stability = game_data::Instance()->ist_damage;
    noiseX = noise_x_for(GameManager::level_no, stability);
    noiseY = noise_y_for(GameManager::level_no, stability);
}

void MouseLook::on_physics_step() {
    const InGameGUI* gui = level_controller.get();
    if (!gui || gui->Mode != 0) return;
    if (is_flag_ignore_limit)
        touch_control();
    else
        opening_swing();
}

void MouseLook::opening_swing() {
    const float dt = static_cast<float>(engine::game_time().delta_time());
    rotationXtemp = move_towards(rotationXtemp, start_x_rot_value, kSwingSpeed * dt);
    smooth_and_clamp();
    turn_toward(rotationY, rotationX, dt * kSwingTurnRate);
    // Exact equality relies on move_towards stopping on its goal. Only the target has arrived
    // here; rotationX still lags, and touch_control eases it the rest of the way.
    if (rotationXtemp == start_x_rot_value) {
        is_flag_ignore_limit = true;
        minimumX = x_min_limit;
        maximumX = x_max_limit;
        minimumY = y_min_limit;
        maximumY = y_max_limit;
    }
}

void MouseLook::touch_control() {
    const float dt = static_cast<float>(engine::game_time().delta_time());
    const engine::Input& in = engine::input();
    if (in.touch_count() > 0 && in.touches()[0].phase == engine::TouchPhase::Moved) {
        const engine::Touch& touch = in.touches()[0];
        // A hidden slider does not block the drag. The early return also leaves out drift and
        // smoothing for this step.
        const engine::SceneNode* slider = slider_obj.get();
        const engine::Rect* area = slider_tex.get();
        // A drag on the zoom slider works the slider, not the view.
        if (slider && slider->active_in_hierarchy() && area &&
            area->contains_screen_point(touch.position))
            return;
        if (axes == MouseXAndY) {
            const engine::Camera* cam = engine::Camera::main();
            const float fov = cam ? cam->fieldOfView : 60.0f;
            // A field of view of 60 gives 0.1 degrees per pixel, so 100 pixels turn 10 degrees; at
            // 15 the same drag turns 2.5.
            sensitivityX = sensitivityY = fov / kPixelsPerFovDegree;
            drift();
            rotationXtemp += touch.delta.x * sensitivityX * sensitivity + noisedeltaX;
            rotationYtemp += touch.delta.y * sensitivityY * sensitivity + noisedeltaY;
            smooth_and_clamp();
            turn_toward(-rotationY, rotationX, dt * kTouchTurnRate);
        }
    } else {
        drift();
        rotationXtemp += noisedeltaX;
        rotationYtemp += noisedeltaY;
        smooth_and_clamp();
        turn_toward(-rotationY, rotationX, dt * kTouchTurnRate);
    }
    // The targets are held to the limits too. Otherwise a drag 30 degrees past the edge would have
    // to be undone before the view moved back.
    if (rotationXtemp < x_min_limit)
        rotationXtemp = x_min_limit;
    else if (rotationXtemp > x_max_limit)
        rotationXtemp = x_max_limit;
    if (rotationYtemp > y_max_limit)
        rotationYtemp = y_max_limit;
    else if (rotationYtemp < y_min_limit)
        rotationYtemp = y_min_limit;
}

void MouseLook::drift() {
    const float scale = engine::game_time().time_scale();
    const auto t = static_cast<float>(engine::game_time().time());
    const int r1 = engine::random().range_int(-10, 9);
    const int r2 = engine::random().range_int(-10, 9);
    // Moves 1/100 of the way to a fresh random point, so the jumps in r1 average out.
    // touch_control adds the result to the target on each step, which makes it a speed rather than
    // an offset. A time scale of 0 freezes it.
    noisedeltaX += scale * (noiseX * std::cos(t) * static_cast<float>(r1) / 5 - noisedeltaX) / 100;
    noisedeltaY += scale * (noiseY * std::sin(t) * static_cast<float>(r2) / 5 - noisedeltaY) / 100;
}

void MouseLook::smooth_and_clamp() {
    const float scale = engine::game_time().time_scale();
    // Closes a third of the gap per step at normal time scale: from 0 toward 30 it gives 10, then
    // 16.7, then 21.1.
    rotationX += scale * (rotationXtemp - rotationX) / 3;
    rotationY += scale * (rotationYtemp - rotationY) / 3;
    rotationY = rifle::clamp_lo_hi(rotationY, minimumY, maximumY);
    rotationX = rifle::clamp_lo_hi(rotationX, minimumX, maximumX);
}

void MouseLook::turn_toward(float pitch, float yaw, float fraction) {
    const glm::quat target = engine::quat_from_euler({pitch, yaw, 0});
    const glm::quat now = transform().local_rotation();
    // The clamp matters on long steps: 0.2 s at rate 9 gives 1.8, and slerp would swing past the
    // target.
    transform().set_local_rotation(glm::slerp(now, target, glm::clamp(fraction, 0.0f, 1.0f)));
}

}  // namespace game

using game::MouseLook;
ENGINE_REGISTER(MouseLook, engine::NodeScript) {
    r.static_value("sensitivity", &MouseLook::sensitivity);
    r.field("axes", &MouseLook::axes);
    r.field("sensitivityX", &MouseLook::sensitivityX);
    r.field("sensitivityY", &MouseLook::sensitivityY);
    r.field("minimumX", &MouseLook::minimumX);
    r.field("maximumX", &MouseLook::maximumX);
    r.field("minimumY", &MouseLook::minimumY);
    r.field("maximumY", &MouseLook::maximumY);
    r.field("rotationX", &MouseLook::rotationX);
    r.field("rotationY", &MouseLook::rotationY);
    r.field("rotationXtemp", &MouseLook::rotationXtemp);
    r.field("rotationYtemp", &MouseLook::rotationYtemp);
    r.field("noiseX", &MouseLook::noiseX);
    r.field("noiseY", &MouseLook::noiseY);
    r.field("noisedeltaX", &MouseLook::noisedeltaX);
    r.field("noisedeltaY", &MouseLook::noisedeltaY);
    r.field("is_flag_ignore_limit", &MouseLook::is_flag_ignore_limit);
    r.field("start_x_rot_value", &MouseLook::start_x_rot_value);
    r.field("x_min_limit", &MouseLook::x_min_limit);
    r.field("x_max_limit", &MouseLook::x_max_limit);
    r.field("y_min_limit", &MouseLook::y_min_limit);
    r.field("y_max_limit", &MouseLook::y_max_limit);
    r.field("slider_obj", &MouseLook::slider_obj);
    r.field("slider_tex", &MouseLook::slider_tex);
    r.field("level_controller", &MouseLook::level_controller);
}
