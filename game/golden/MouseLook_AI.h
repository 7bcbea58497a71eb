#pragma once
// The bot's look script, on the player node beside the player's own touch look: on the bot's
// turn it swings to the level's opening yaw, then aims by itself with a random jitter and a
// slow drift (on phones), inside the level's limits, and fires through the turn manager when
// its countdown runs low. On the bot's third turn it locks onto the nearest target centre.
#include "engine/core/node.h"

namespace game {

class InGameGUI;
class array_start_pos;
class guided_golden_shot_AI;

class MouseLook_AI : public engine::NodeScript {
    ENGINE_SCRIPT(MouseLook_AI)
  public:
    enum RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    // The battle was left: the bot must not shoot.
    static inline bool is_over = false;
    engine::NodeRef time;  // the clock display, hidden while the bot plays
    static inline float sensitivity = 1;
    RotationAxes axes = MouseXAndY;
    float sensitivityX = 15;
    float sensitivityY = 15;
    float minimumX = -360;
    float maximumX = 360;
    float minimumY = -60;
    float maximumY = 60;
    float rotationY = 0;  // smoothed pitch and yaw, degrees
    float rotationX = 0;
    float rotationXtemp = 0;  // raw angles before smoothing
    float rotationYtemp = 0;
    float noiseX = 0;
    float noiseY = 0;
    float noisedeltaX = 0;
    float noisedeltaY = 0;
    bool is_flag_ignore_limit = false;
    float start_x_rot_value = 35;
    bool once = false;
    float x_max_limit = 0;
    float x_min_limit = 0;
    float y_min_limit = 0;
    float y_max_limit = 0;
    engine::ScriptRef<InGameGUI> gui_script;
    float screen_width_mid = 0;
    float screen_height_mid = 0;
    engine::ScriptRef<guided_golden_shot_AI> ai_manager_script;
    engine::NodeRef player;
    float x = 0;  // this frame's jitter
    float y = 0;
    glm::vec3 pos{0};
    float time_left = 0;
    float time_to_shoot = 0;
    bool temp = false;
    bool golden_shot_AI = false;
    engine::NodeRef target_obj;
    engine::ScriptRef<array_start_pos> start_positions_script;

    // The target centre nearest the player's line of sight, or null.
    engine::SceneNode* choose_target() const;

  protected:
    void on_enable() override;
    void on_start() override;
    void on_update() override;
    void on_physics_step() override;

  private:
    void set_up_turn();
    void look_at(const engine::SceneNode* target) const;
    void opening_swing(float dt);
    void aim(float dt);
    void smooth_and_clamp();
    void turn_toward(float pitch, float yaw, float fraction, bool spherical);
};
ENGINE_ENUM_NAMES(MouseLook_AI::RotationAxes, "MouseXAndY", "MouseX", "MouseY");

}  // namespace game
