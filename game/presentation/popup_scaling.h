#pragma once
// Pop-up of a panel or badge: it grows from `initial_scale_factor` to `final_scale_factor`
// along `curve` each time it is shown, reveals `next_obj` half-way, and keeps growing on a
// paused screen. A sound-timed pop-up lasts as long as its hit sound and spawns its end
// effect at 30 %.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/node.h"
#include "game/golden/curveMove.h"

namespace game {

class popup_scaling : public engine::NodeScript {
    ENGINE_SCRIPT(popup_scaling)
  public:
    AnimationCurve curve;
    float speed = 1;
    glm::vec3 targetToReach{0};
    glm::vec3 currentPosition{0};
    float incrementStep = 0;
    bool QuickSlideOnShow = true;
    glm::vec3 quickSlideDistance{-200, 0, 0};  // kept for the scenes that set it
    bool first_time = true;
    std::vector<engine::NodeRef> next_obj;
    bool once = false;
    glm::vec3 start_scale{1};
    glm::vec3 final_scale{1};  // kept for the scenes that set it
    float initial_scale_factor = 0;
    float final_scale_factor = 1;
    bool is_sound_depended = false;
    engine::ClipRef hit_sound;
    engine::NodeRef sound_player;  // a node with an AudioSource; empty: this node
    float sound_time = 0;
    engine::TemplateRef sound_end_effect;
    float instantiate_z_pos = -22;

  protected:
    void on_enable() override;
    void on_start() override;
    void on_update() override;

  private:
    void show_next(bool visible);
    void begin_show();
    void scale_toward_final();
    bool sound_timed() const { return is_sound_depended && sound_time > 0; }
};

}  // namespace game
