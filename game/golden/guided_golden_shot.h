#pragma once
// The automatic golden shot (the air strike): hides some HUD objects, turns the main camera
// to the aim point nearest the player's line of sight, zooms in and pulls the trigger
// through the player's input relay.
#include <vector>

#include "engine/camera/first_person_controller.h"
#include "engine/core/node.h"

namespace game {

class MouseLook;

class guided_golden_shot : public engine::NodeScript {
    ENGINE_SCRIPT(guided_golden_shot)
  public:
    std::vector<engine::NodeRef> objs_to_disable;
    // An automatic shot is in progress; the rifle lowers it when it moves the hit point to
    // the target's centre.
    static inline bool is_auto_shot = false;
    engine::NodeRef player;

    // Called directly by the support-item controller.
    void play_golden_shot();
    // The "head" node whose direction from `from` makes the smallest angle with `forward`;
    // the first of equal angles wins. Null when there is none.
    static engine::SceneNode* nearest_to_line_of_sight(const glm::vec3& from,
                                                       const glm::vec3& forward);
    engine::Task aim_and_shoot(engine::NodeRef target);

  protected:
    void on_start() override;
    void on_disable() override;

  private:
    void show_objs(bool show);
    void set_player_control(bool enabled);

    engine::ScriptRef<MouseLook> look_script_;
    engine::ScriptRef<engine::FirstPersonController> controller_;
    bool aiming_ = false;  // aim_and_shoot is under way
};

}  // namespace game
