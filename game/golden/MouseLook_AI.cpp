/*
 * Plays one bot turn through two loops that share the same angles. Enabling the script resets the
 * turn and its limits. The frame update then picks a target, draws a fresh jitter and counts down,
 * while the physics step turns the node, first in a swing to the opening yaw and then, on phones,
 * by jitter and drift. Raw angles move first, smoothed copies follow them, and the node's rotation
 * follows the smoothed pair. Once the countdown reaches the drawn threshold, the turn manager gets
 * the target and the script disables itself until it is enabled again.
 */
#include "game/golden/MouseLook_AI.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/golden/guided_golden_shot.h"
#include "game/golden/guided_golden_shot_AI.h"
#include "game/level/InGameGUI.h"
#include "game/level/array_start_pos.h"
#include "game/rifle/rifle_support.h"

namespace game {

namespace {
constexpr float kSwingSpeed = 300;    // degrees per second toward the opening yaw
constexpr float kSwingTurnRate = 20;  // turn fraction per second during the swing
constexpr float kAimTurnRate = 5;     // and while aiming
constexpr float kJitter = 0.18f;      // degrees per physics step, each axis
// Tested with >=, so the lock also applies to turns after this one.
constexpr int kLockOnBotTurn = 3;
}  // namespace

// Measures from the player's position and forward direction, or from this node's own while there
// is no player.
engine::SceneNode* MouseLook_AI::choose_target() const {
    const engine::SceneNode* p = player.get();
    const engine::Transform& t = p ? p->transform() : transform();
    return guided_golden_shot::nearest_to_line_of_sight(t.position(), t.forward());
}

// Turns the main camera rather than this node; without a target or a main camera it does nothing.
void MouseLook_AI::look_at(const engine::SceneNode* target) const {
    if (!target) return;
    if (engine::Camera* cam = engine::Camera::main())
        cam->transform().look_at(target->transform().position());
}

// Has to clear both once and temp: a leftover once would block the next shot, and a leftover temp
// would keep the previous turn's target.
void MouseLook_AI::set_up_turn() {
    is_over = false;
    engine::SceneNode* env = tagged(tags::env);
    start_positions_script = env ? env->get_script<array_start_pos>() : nullptr;
    set_active(time, false);
    golden_shot_AI = false;
    const array_start_pos* def = start_positions_script.get();
    // With a total_time of 20 and a threshold of 6, the shot comes after about 14 seconds of game
    // time. Without start positions the countdown begins at 0, already under the threshold, so the
    // bot fires in the frame that first finds a target.
    time_left = def ? def->total_time : 0;
    time_to_shoot = static_cast<float>(engine::random().range_int(5, 7));
    once = false;
    temp = false;
    if (def) {
        // In both vectors x is the upper limit and y the lower; the yaw vector's z is the opening
        // yaw.
        minimumX = def->AI_rot_values_x.y;
        maximumX = def->AI_rot_values_x.x;
        start_x_rot_value = def->AI_rot_values_x.z;
        minimumY = def->AI_rot_values_y.y;
        maximumY = def->AI_rot_values_y.x;
    }
    // The level's limits are parked here before the working range is opened wide, so the smoothed
    // angles can travel freely during the swing. opening_swing copies them back when it ends.
    x_min_limit = minimumX;
    x_max_limit = maximumX;
    y_min_limit = minimumY;
    y_max_limit = maximumY;
    minimumX = -360;
    maximumX = 360;
    minimumY = -40;
    maximumY = 40;
    look_at(tagged(tags::head));
}

void MouseLook_AI::on_enable() {
    set_up_turn();
}

// Repeats the set-up done on enabling, then looks up the references that later turns reuse.
void MouseLook_AI::on_start() {
    set_up_turn();
    if (engine::SceneNode* manager = tagged(tags::AI_Manager))
        ai_manager_script = manager->get_script<guided_golden_shot_AI>();
    player = tagged(tags::Player);
    if (engine::SceneNode* gui = tagged(tags::ingamegui)) gui_script = gui->get_script<InGameGUI>();
    const glm::vec2 screen = engine::input().screen_size();
    screen_width_mid = screen.x / 2;
    screen_height_mid = screen.y / 2;
}

void MouseLook_AI::on_update() {
    if (once) return;
    if (golden_shot_AI) {
        engine::SceneNode* t = target_obj.get();
        if (!t || t->tag() != tags::head) {
            target_obj = choose_target();
            if (!target_obj) target_obj = choose_target();
        }
        look_at(target_obj.get());
    }
    // One pick per turn. While there is no target, the early return also holds the countdown, so
    // the bot's time does not run out with nothing to aim at.
    if (!temp) {
        engine::SceneNode* t = choose_target();
        if (!t) return;
        target_obj = t;
        look_at(t);
        temp = true;
    }
    // Drawn once a frame and reused by each physics step until the next draw.
    x = engine::random().range_float(-kJitter, kJitter);
    y = engine::random().range_float(-kJitter, kJitter);
    time_left -= static_cast<float>(engine::game_time().delta_time());
    if (is_over || time_left > time_to_shoot) return;
    if (guided_golden_shot_AI::bot_turn(InGameGUI::remain_round) >= kLockOnBotTurn &&
        !golden_shot_AI) {
        golden_shot_AI = true;
        target_obj = choose_target();
        // The shot follows at once and this script stops here, so the lock takes effect now.
        look_at(target_obj.get());
    }
    if (guided_golden_shot_AI* manager = ai_manager_script.get())
        manager->play_golden_shot(target_obj);
    // Set even without a manager, so the turn ends either way. Enabling the script again goes
    // through set_up_turn, which clears it.
    once = true;
    set_enabled(false);
}

void MouseLook_AI::on_physics_step() {
    const InGameGUI* gui = gui_script.get();
    if (!gui || gui->Mode != 0) return;
    const float dt = static_cast<float>(engine::game_time().delta_time());
    // The swing runs on every device, but the aim after it only on phones; elsewhere this script
    // turns the node no further.
    if (!is_flag_ignore_limit)
        opening_swing(dt);
    else if (engine::device().is_phone())
        aim(dt);
    rotationXtemp = rifle::clamp_lo_hi(rotationXtemp, x_min_limit, x_max_limit);
    rotationYtemp = rifle::clamp_lo_hi(rotationYtemp, y_min_limit, y_max_limit);
}

void MouseLook_AI::opening_swing(float dt) {
    // At a dt of 0.02 the raw yaw moves by at most 6 degrees.
    rotationXtemp = move_towards(rotationXtemp, start_x_rot_value, kSwingSpeed * dt);
    smooth_and_clamp();
    turn_toward(rotationY, rotationX, kSwingTurnRate * dt, false);
    // Exact equality relies on move_towards landing on the goal itself. set_up_turn leaves this
    // flag alone, so later turns skip the swing unless something else clears it.
    if (rotationXtemp == start_x_rot_value) {
        is_flag_ignore_limit = true;
        minimumX = x_min_limit;
        maximumX = x_max_limit;
        minimumY = y_min_limit;
        maximumY = y_max_limit;
    }
}

void MouseLook_AI::aim(float dt) {
    sensitivityX = sensitivityY = 1;
    const float scale = engine::game_time().time_scale();
    const auto t = static_cast<float>(engine::game_time().time());
    const int r1 = engine::random().range_int(-10, 9);
    const int r2 = engine::random().range_int(-10, 9);
    // The drift closes a hundredth of the gap to a random goal per step. With noiseX 1, a cosine
    // of 1 and r1 at 5, the goal is 1 and a drift of 0 becomes 0.01.
    noisedeltaX +=
        scale * (noiseX * (std::cos(t) * static_cast<float>(r1) / 5) - noisedeltaX) / 100;
    noisedeltaY +=
        scale * (noiseY * (std::sin(t) * static_cast<float>(r2) / 5) - noisedeltaY) / 100;
    rotationXtemp += x * sensitivityX * sensitivity + noisedeltaX;
    rotationYtemp += y * sensitivityY * sensitivity + noisedeltaY;
    smooth_and_clamp();
    if (rotationX < -360) rotationX += 360;
    if (rotationX > 360) rotationX -= 360;
    turn_toward(-rotationY, rotationX, kAimTurnRate * dt, true);
}

void MouseLook_AI::smooth_and_clamp() {
    const float scale = engine::game_time().time_scale();
    // At time scale 1 a third of the gap closes per step, so a gap of 9 degrees shrinks by 3; at
    // scale 0 the angles hold.
    rotationX += scale * (rotationXtemp - rotationX) / 3;
    rotationY += scale * (rotationYtemp - rotationY) / 3;
    rotationY = rifle::clamp_lo_hi(rotationY, minimumY, maximumY);
    rotationX = rifle::clamp_lo_hi(rotationX, minimumX, maximumX);
}

// The fraction is clamped because glm's quaternion lerp accepts only 0 to 1, and its result is
// normalized because a plain blend of two rotations loses unit length.
void MouseLook_AI::turn_toward(float pitch, float yaw, float fraction, bool spherical) {
    const glm::quat target = engine::quat_from_euler({pitch, yaw, 0});
    const glm::quat now = transform().local_rotation();
    const float f = glm::clamp(fraction, 0.0f, 1.0f);
    transform().set_local_rotation(spherical ? glm::slerp(now, target, f)
                                             : glm::normalize(glm::lerp(now, target, f)));
}

}  // namespace game

using game::MouseLook_AI;
ENGINE_REGISTER(MouseLook_AI, engine::NodeScript) {
    using S = MouseLook_AI;
    r.static_value("is_over", &S::is_over);
    r.field("time", &S::time);
    r.static_value("sensitivity", &S::sensitivity);
    r.field("axes", &S::axes);
    r.field("sensitivityX", &S::sensitivityX);
    r.field("sensitivityY", &S::sensitivityY);
    r.field("minimumX", &S::minimumX);
    r.field("maximumX", &S::maximumX);
    r.field("minimumY", &S::minimumY);
    r.field("maximumY", &S::maximumY);
    r.field("rotationY", &S::rotationY);
    r.field("rotationX", &S::rotationX);
    r.field("rotationXtemp", &S::rotationXtemp);
    r.field("rotationYtemp", &S::rotationYtemp);
    r.field("noiseX", &S::noiseX);
    r.field("noiseY", &S::noiseY);
    r.field("noisedeltaX", &S::noisedeltaX);
    r.field("noisedeltaY", &S::noisedeltaY);
    r.field("is_flag_ignore_limit", &S::is_flag_ignore_limit);
    r.field("start_x_rot_value", &S::start_x_rot_value);
    r.field("once", &S::once);
    r.field("x_max_limit", &S::x_max_limit);
    r.field("x_min_limit", &S::x_min_limit);
    r.field("y_min_limit", &S::y_min_limit);
    r.field("y_max_limit", &S::y_max_limit);
    r.field("gui_script", &S::gui_script);
    r.field("screen_width_mid", &S::screen_width_mid);
    r.field("screen_height_mid", &S::screen_height_mid);
    r.field("ai_manager_script", &S::ai_manager_script);
    r.field("player", &S::player);
    r.field("x", &S::x);
    r.field("y", &S::y);
    r.field("pos", &S::pos);
    r.field("time_left", &S::time_left);
    r.field("time_to_shoot", &S::time_to_shoot);
    r.field("temp", &S::temp);
    r.field("golden_shot_AI", &S::golden_shot_AI);
    r.field("target_obj", &S::target_obj);
    r.field("start_positions_script", &S::start_positions_script);
}
