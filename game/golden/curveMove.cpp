#include "game/golden/curveMove.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/world.h"

namespace game {

float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const glm::vec2& k) { return v < k.x; });
    const glm::vec2 b = *hi, a = *(hi - 1);
    return b.x > a.x ? glm::mix(a.y, b.y, (t - a.x) / (b.x - a.x)) : b.y;
}

void curveMove::begin_slide() {
    // A slide cut short by hiding the panel would otherwise take the half-way spot as the
    // new rest position and drift further with every showing.
    if (thisTransform && incrementStep < 1) transform().set_position(targetToReach);
    once = false;
    for (const engine::NodeRef& n : next_obj)
        if (engine::SceneNode* obj = n.get()) obj->set_active(false);
    thisTransform = &node();
    targetToReach = transform().position();
    if (quickSlide) {
        transform().set_position(targetToReach +
                                 transform().transform_direction(quickSlideDistance));
        incrementStep = 0;
    }
}

void curveMove::on_start() {
    first_time = false;
    begin_slide();
}

// The first enable comes before the first frame, which does the set-up itself.
void curveMove::on_enable() {
    if (!first_time) begin_slide();
}

void curveMove::on_update() {
    if (incrementStep >= 0.5f && !once) {
        once = true;
        for (const engine::NodeRef& n : next_obj)
            if (engine::SceneNode* obj = n.get()) obj->set_active(true);
    }
    if (incrementStep >= 1) return;
    engine::Transform& t = transform();
    const engine::Time& time = engine::game_time();
    // Slow-motion and paused frames add little or no game time, so they step by a fixed
    // share of the course instead.
    if (time.time_scale() <= 0.1f) {
        incrementStep += 0.025f;
        t.set_position(glm::mix(t.position(), targetToReach, incrementStep));
    }
    t.set_position(glm::mix(t.position(), targetToReach, curve.evaluate(incrementStep)));
    incrementStep += speed * static_cast<float>(time.delta_time());
}

}  // namespace game

void engine::FieldCodec<game::AnimationCurve>::from_json(const json& j, game::AnimationCurve& out,
                                                         RefResolver& r) {
    std::vector<glm::vec2> keys;
    FieldCodec<std::vector<glm::vec2>>::from_json(j, keys, r);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
    out.keys = std::move(keys);
}

using game::curveMove;
ENGINE_REGISTER(curveMove, engine::NodeScript) {
    r.field("curve", &curveMove::curve);
    r.field("speed", &curveMove::speed);
    r.field("targetToReach", &curveMove::targetToReach);
    r.field("currentPosition", &curveMove::currentPosition);
    r.field("incrementStep", &curveMove::incrementStep);
    r.field("thisTransform", &curveMove::thisTransform);
    r.field("quickSlide", &curveMove::quickSlide);
    r.field("quickSlideDistance", &curveMove::quickSlideDistance);
    r.field("first_time", &curveMove::first_time);
    r.field("next_obj", &curveMove::next_obj);
    r.field("once", &curveMove::once);
}
