#pragma once
// FirstPersonController: the view controller of the player rig. Look scripts turn the rig;
// this component adds what a held weapon asks of the view on top of that, as an offset on
// the view camera's local rotation:
//   kick          an instant pitch/yaw jolt that springs back to rest (recoil);
//   roll offset   a tilt the camera eases into while the offset itself decays (working a bolt);
//   noise         a slow, smooth sway (an unsteady aim), scaled by the breath multiplier;
//   breath hold   the multiplier eases toward its target (0 steadies the sway fully).
// It also reports how the rig moves, for weapon sway and bob, and switches the gun-view
// camera that draws the weapon model.
//
// All motion follows game time: at time scale 0 the view stands still. The offset is applied
// as a change of the camera's rotation, so whatever else turns the camera keeps its turn; it
// is taken off again when the controller is disabled.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/node.h"
#include "engine/core/script.h"

namespace engine {

class FirstPersonController : public NodeScript {
    ENGINE_SCRIPT(FirstPersonController)
  public:
    NodeRef viewCamera;  // the camera the offsets move (usually a child of the rig)
    NodeRef gunCamera;   // the overlay camera that draws the weapon

    // Degrees per unit of add_kick(power): x pitches the view up, y yaws it by a random
    // amount up to that (either side).
    glm::vec2 kickDegreesPerUnit{0.3f, 0.1f};
    // Rate (1/s) at which a kick springs back; a kick of k degrees is at rest after
    // recovery_time(k) seconds.
    float kickRecoverySpeed = 8;

    // Look-sensitivity factors for look scripts to multiply by (the scope lowers them).
    float sensitivityXMultiplier = 1;
    float sensitivityYMultiplier = 1;

    bool noise = false;                     // sway on
    glm::vec2 noiseAmplitude{0.5f, 0.35f};  // yaw, pitch, degrees at multiplier 1
    float noiseFrequency = 0.4f;            // cycles per second of game time, roughly

    // Euler degrees (pitch, yaw, roll) the camera eases toward; decays back to zero.
    glm::vec3 cameraRollOffset{0};
    float rollRecoverySpeed = 4;  // 1/s, decay of the offset
    float rollFollowSpeed = 10;   // 1/s, how fast the camera eases toward it

    float breathHoldTarget = 1;  // where the sway multiplier heads
    float breathMultiplier = 1;  // the current sway multiplier
    float breathLerpSpeed = 2;   // 1/s

    // Read-outs, refreshed every frame with game time running:
    // the look rotation's change since the last frame, previous minus current (pitch, yaw),
    // in degrees and clamped to maxRotationDifference: added to a held item's rest angles it
    // makes the item lag behind a turn;
    glm::vec3 rotationDifference{0};
    float maxRotationDifference = 5;
    // the rig's velocity in world units per second of game time;
    glm::vec3 velocity{0};
    // that velocity in the look rotation's axes over fullStrafeSpeed, each axis in -1..1.
    glm::vec3 strafeDirection{0};
    float fullStrafeSpeed = 5;

    // Jolts the view by degrees (x up, y right) at once; it springs back over time.
    void kick(glm::vec2 degrees);
    // A weapon's kick of the given power (see kickDegreesPerUnit).
    void add_kick(float power);
    void show_gun_camera(bool show);

    // The kick still applied (x up, y right), and the whole offset on the camera.
    glm::vec2 kick_offset() const { return kick_; }
    glm::vec3 camera_offset() const { return offset_; }
    // Seconds after which a kick of this many degrees has fully sprung back.
    float recovery_time(float degrees) const;

  protected:
    void on_start() override;
    void on_update() override;
    void on_disable() override;

  private:
    SceneNode* look_node() const;
    void apply_offset(const glm::vec3& euler);
    void remove_offset();

    glm::vec2 kick_{0};
    glm::vec3 roll_{0};  // what the camera shows of cameraRollOffset
    glm::vec3 offset_{0};
    float noise_blend_ = 0;
    // The rotation last added to the camera, so the next frame can swap it for a new one.
    NodeRef applied_to_;
    glm::quat applied_{1, 0, 0, 0};
    glm::vec3 last_position_{0};
    glm::quat last_look_{1, 0, 0, 0};
    bool have_last_ = false;
};

}  // namespace engine
