#pragma once
// Panel slide-in: the panel starts offset and eases to its rest position along a curve, and
// shows further nodes half-way. It keeps sliding in slow motion and while paused.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/node.h"

namespace game {

// Progress (0..1) to interpolation factor: keys of (time, value), sorted by time, joined by
// straight lines and held flat beyond the first and last key. No keys read as 0.
struct AnimationCurve {
    std::vector<glm::vec2> keys{{0, 0}, {1, 1}};
    float evaluate(float t) const;
};

}  // namespace game

// Scene-file form: [[time, value], ...].
template <>
struct engine::FieldCodec<game::AnimationCurve> {
    static json to_json(const game::AnimationCurve& c) {
        return FieldCodec<std::vector<glm::vec2>>::to_json(c.keys);
    }
    static void from_json(const json& j, game::AnimationCurve& out, RefResolver& r);
};

namespace game {

class curveMove : public engine::NodeScript {
    ENGINE_SCRIPT(curveMove)
  public:
    AnimationCurve curve;
    float speed = 1;  // progress per second of game time
    glm::vec3 targetToReach{0};
    glm::vec3 currentPosition{0};  // not used
    float incrementStep = 0;       // progress
    engine::NodeRef thisTransform;
    bool quickSlide = true;  // the panel starts offset by quickSlideDistance
    glm::vec3 quickSlideDistance{-200, 0, 0};
    bool first_time = true;
    std::vector<engine::NodeRef> next_obj;
    bool once = false;

  protected:
    void on_enable() override;
    void on_start() override;
    void on_update() override;

  private:
    void begin_slide();
};

}  // namespace game
