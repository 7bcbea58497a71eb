#pragma once
// A shootable target (ring board or bottle, tag "shooting_target"): worth a fixed number of
// points, destroyed by the hit that scores it.
#include <glm/vec3.hpp>

#include "engine/core/node.h"

namespace game {

class target_controller : public engine::NodeScript {
    ENGINE_SCRIPT(target_controller)
  public:
    int score_made = 8;
    engine::TemplateRef explosion;
    engine::NodeRef center_transform;

    // The rifle asks for the value at the moment of the hit; the point itself is not used.
    int bullet_hit_at(glm::vec3 hit_point);
    // Scores the hit, leaves the explosion behind and removes the target.
    void bullet_hit_score(int score);

  protected:
    void on_start() override;
};

}  // namespace game
