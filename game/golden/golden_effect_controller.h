#pragma once
// The golden bullet's flight: cloned by the rifle for a hit worth 10 or more, it slows
// time, flies from the rifle to the hit point while its camera plays the fly-by clip, then
// scores the hit, restores time and sends its camera back to the player.
#include <glm/vec3.hpp>

#include "engine/anim/animation.h"
#include "engine/core/node.h"

namespace game {

class golden_effect_controller : public engine::NodeScript {
    ENGINE_SCRIPT(golden_effect_controller)
  public:
    // Reset by the HUD on restart; nothing reads it.
    static inline int current_score = 0;
    // A golden bullet cinematic is running, from the clone's creation until its camera is
    // back at the player: soldiers hold fire, movers and rotators stand still.
    static inline bool is_golden_bullet = false;

    engine::NodeRef cam_object;  // child camera with the "cam_anim1" clip and goBack_to_player
    float speed_of_bullet = 0;
    glm::vec3 final_target{0};
    engine::NodeRef final_gb;
    float bullet_damage_value = 10;
    bool start_movement = false;
    engine::NodeRef zoom_panel;
    int final_score_to_add = 0;
    engine::ScriptRef<engine::Animation> cam_anim;
    float speed_lerper = 0;        // flight progress, 0 to 1
    float time_of_lerper = 0.25f;  // flight duration, seconds of game time
    glm::vec3 start_position{0};

    // The rifle's three messages, in this order, right after the clone is made.
    void set_final_target(glm::vec3 point);
    void set_final_gb(engine::SceneNode* hit);
    void set_final_score(int score);
    // From the starter once the muzzle effects are out.
    void start_moving();

  protected:
    void on_create() override;
    void on_start() override;
    void on_update() override;

  private:
    void arrive();
    engine::Animation* camera_animation();
};

}  // namespace game
