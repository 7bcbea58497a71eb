/*
 * Each frame with game time running, on_update measures how the rig moved, eases the kick, roll,
 * breath and noise values one step, and passes their sum to apply_offset, which swaps it for the
 * offset of the frame before. The turn is read from the camera's parent when it has one, so the
 * offset doesn't feed back into it. applied_ and applied_to_ must match what the camera carries,
 * because remove_offset relies on them.
 */
#include "engine/camera/first_person_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/random.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Offsets return along x' = -speed * (x + floor): exponential, but landing exactly on the
// target instead of creeping toward it forever.
constexpr float kRestDegrees = 0.05f;
constexpr float kRestFactor = 0.001f;

// Distance plus floor shrinks by exp(-speed * dt), so the path doesn't depend on how frames divide
// the time; max stops it at the target and copysign restores the side. From 1 to 0 at speed 8, dt
// 0.1, floor 0.05: 1.05 * 0.449 - 0.05 = 0.42.
float settle(float value, float target, float speed, float dt, float floor) {
    const float d = value - target;
    if (d == 0) return target;
    const float mag = std::max(0.0f, (std::fabs(d) + floor) * std::exp(-speed * dt) - floor);
    return target + std::copysign(mag, d);
}

// Smooth gradient noise of one variable in about -1..1, the same for the same input.
float gradient(int32_t i, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(i) * 0x27d4eb2du ^ seed;
    h ^= h >> 15;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

// Each ramp is zero at its own whole number, so the result is 0 at every whole x, and the flat
// ends of u join the cells without a kink. Midway both ramps reach at most 0.5, hence the
// doubling.
float smooth_noise(double x, uint32_t seed) {
    const double fl = std::floor(x);
    const auto i = static_cast<int32_t>(fl);
    const auto f = static_cast<float>(x - fl);
    const float a = gradient(i, seed) * f;
    const float b = gradient(i + 1, seed) * (f - 1);
    const float u = f * f * f * (f * (f * 6 - 15) + 10);
    return 2 * (a + u * (b - a));
}

// 190 gives -170. fmod keeps the sign of its input, so -190 leaves -10 and needs the extra turn to
// end at 170.
float wrap180(float deg) {
    float r = std::fmod(deg + 180.0f, 360.0f);
    if (r < 0) r += 360.0f;
    return r - 180.0f;
}

}  // namespace

void FirstPersonController::kick(glm::vec2 degrees) {
    kick_ += degrees;
}

void FirstPersonController::add_kick(float power) {
    const float side = random().range_float(-1, 1);
    kick({power * kickDegreesPerUnit.x, power * kickDegreesPerUnit.y * side});
}

void FirstPersonController::show_gun_camera(bool show) {
    if (SceneNode* cam = gunCamera.get()) {
        if (cam->active_self() != show) cam->set_active(show);
    }
}

// Solves settle for the moment the distance reaches zero: 1 degree at speed 8 takes ln(21) / 8,
// about 0.38 s.
float FirstPersonController::recovery_time(float degrees) const {
    if (kickRecoverySpeed <= 0) return INFINITY;
    return std::log((std::fabs(degrees) + kRestDegrees) / kRestDegrees) / kickRecoverySpeed;
}

SceneNode* FirstPersonController::look_node() const {
    SceneNode* cam = viewCamera.get();
    if (cam && cam->parent()) return cam->parent();
    return &node();
}

void FirstPersonController::on_start() {
    last_position_ = transform().position();
    last_look_ = look_node()->transform().rotation();
    have_last_ = true;
}

void FirstPersonController::on_update() {
    const float dt = static_cast<float>(game_time().delta_time());
    if (dt <= 0) return;

    // How the rig moved since the last frame.
    const glm::vec3 pos = transform().position();
    const glm::quat look = look_node()->transform().rotation();
    // After a disable there is no baseline; comparing with the old one would report any move made
    // meanwhile as one frame's velocity.
    if (have_last_) {
        velocity = (pos - last_position_) / dt;
        // The turn in the previous look's axes, negated: a yaw of 3 degrees reads -3, and 8 is
        // held at -5 by the default limit. The limit must not be negative, as clamp needs ordered
        // bounds.
        const glm::vec3 turn = euler_from_quat(glm::inverse(last_look_) * look);
        const float m = maxRotationDifference;
        rotationDifference = {std::clamp(-wrap180(turn.x), -m, m),
                              std::clamp(-wrap180(turn.y), -m, m), 0};
    }
    last_position_ = pos;
    last_look_ = look;
    have_last_ = true;
    const glm::vec3 local_v =
        fullStrafeSpeed > 0 ? glm::inverse(look) * velocity / fullStrafeSpeed : glm::vec3(0);
    strafeDirection = glm::clamp(local_v, glm::vec3(-1), glm::vec3(1));

    for (int i = 0; i < 2; ++i) kick_[i] = settle(kick_[i], 0, kickRecoverySpeed, dt, kRestDegrees);
    // The offset decays first and roll_ chases the decayed value, so the camera eases in even when
    // the offset is set in one jump.
    for (int i = 0; i < 3; ++i) {
        cameraRollOffset[i] = settle(cameraRollOffset[i], 0, rollRecoverySpeed, dt, kRestDegrees);
        roll_[i] = settle(roll_[i], cameraRollOffset[i], rollFollowSpeed, dt, kRestDegrees);
    }
    breathMultiplier = settle(breathMultiplier, breathHoldTarget, breathLerpSpeed, dt, kRestFactor);
    // Toggling noise fades the sway instead of jerking the view. A full fade takes ln(1001) / 4,
    // about 1.7 s, and lands on exactly 0, which skips the block below.
    noise_blend_ = settle(noise_blend_, noise ? 1.0f : 0.0f, 4, dt, kRestFactor);

    glm::vec2 sway{0};
    if (noise_blend_ > 0) {
        const double t = game_time().time() * noiseFrequency;
        sway = noiseAmplitude * breathMultiplier * noise_blend_ *
               glm::vec2(smooth_noise(t, 0x9e3779b9u), smooth_noise(t + 17.3, 0x7f4a7c15u));
    }
    // Pitch up is a negative x turn.
    apply_offset(glm::vec3(-kick_.x + sway.y, kick_.y + sway.x, 0) + roll_);
}

void FirstPersonController::apply_offset(const glm::vec3& euler) {
    SceneNode* cam = viewCamera.get();
    // A new camera never carried the old offset, so applied_ must be identity again before its
    // inverse is used below.
    if (applied_to_.get() != cam) remove_offset();
    offset_ = euler;
    if (!cam) return;
    const glm::quat q = quat_from_euler(euler);
    Transform& t = cam->transform();
    t.set_local_rotation(t.local_rotation() * glm::inverse(applied_) * q);
    applied_ = q;
    applied_to_ = cam;
}

void FirstPersonController::remove_offset() {
    if (SceneNode* old = applied_to_.get()) {
        Transform& t = old->transform();
        t.set_local_rotation(t.local_rotation() * glm::inverse(applied_));
    }
    applied_ = glm::quat(1, 0, 0, 0);
    applied_to_ = nullptr;
}

// kick_, roll_ and noise_blend_ keep their values, so a re-enabled controller resumes them where
// they stopped.
void FirstPersonController::on_disable() {
    remove_offset();
    offset_ = glm::vec3(0);
    have_last_ = false;
}

// kick is not registered as a method: ParamKind has no entry for its vec2 parameter.
ENGINE_REGISTER(FirstPersonController, NodeScript) {
    r.field("viewCamera", &FirstPersonController::viewCamera);
    r.field("gunCamera", &FirstPersonController::gunCamera);
    r.field("kickDegreesPerUnit", &FirstPersonController::kickDegreesPerUnit);
    r.field("kickRecoverySpeed", &FirstPersonController::kickRecoverySpeed);
    r.field("sensitivityXMultiplier", &FirstPersonController::sensitivityXMultiplier);
    r.field("sensitivityYMultiplier", &FirstPersonController::sensitivityYMultiplier);
    r.field("noise", &FirstPersonController::noise);
    r.field("noiseAmplitude", &FirstPersonController::noiseAmplitude);
    r.field("noiseFrequency", &FirstPersonController::noiseFrequency);
    r.field("cameraRollOffset", &FirstPersonController::cameraRollOffset);
    r.field("rollRecoverySpeed", &FirstPersonController::rollRecoverySpeed);
    r.field("rollFollowSpeed", &FirstPersonController::rollFollowSpeed);
    r.field("breathHoldTarget", &FirstPersonController::breathHoldTarget);
    r.field("breathMultiplier", &FirstPersonController::breathMultiplier);
    r.field("breathLerpSpeed", &FirstPersonController::breathLerpSpeed);
    r.field("rotationDifference", &FirstPersonController::rotationDifference);
    r.field("maxRotationDifference", &FirstPersonController::maxRotationDifference);
    r.field("velocity", &FirstPersonController::velocity);
    r.field("strafeDirection", &FirstPersonController::strafeDirection);
    r.field("fullStrafeSpeed", &FirstPersonController::fullStrafeSpeed);
    r.method<&FirstPersonController::add_kick>("add_kick");
    r.method<&FirstPersonController::show_gun_camera>("show_gun_camera");
}

}  // namespace engine
