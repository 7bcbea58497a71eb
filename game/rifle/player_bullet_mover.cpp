#include "game/rifle/player_bullet_mover.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/core/names.h"

namespace game {

namespace {
constexpr float kSpeed = 200;                 // units per second of game time
constexpr double kLifetime = 2;               // seconds, for a bullet that never arrives
constexpr int kDamage = 2;                    // the receiver ignores the value
constexpr uint32_t kPassLayers = ~(1u << 8);  // its own layer (bullets, shells) is ignored
constexpr float kInside = 0.03f;
// A bullet placed on its target reads back its world position through the transform's float
// arithmetic, which may miss the target by a rounding step: this near counts as arrived.
constexpr float kArrived = 1e-3f;
}  // namespace

void player_bullet_mover::on_start() {
    if (target == glm::vec3(0)) engine::world().destroy(&node());
    engine::world().destroy(&node(), kLifetime);
}

void player_bullet_mover::on_update() {
    // Stopped inside a hit volume: it waits there for the physics step that sees the touch,
    // which a frame may not have.
    if (lodged_) return;
    const glm::vec3 pos = transform().position();
    const glm::vec3 to = target - pos;
    if (glm::length(to) <= kArrived) {
        engine::world().destroy(&node());
        return;
    }
    const float step = kSpeed * static_cast<float>(engine::game_time().delta_time());
    const float dist = glm::length(to);
    glm::vec3 next = dist <= step || dist == 0 ? target : pos + to / dist * step;
    // A frame's flight is longer than a soldier is thick, so the bullet could jump over a hit
    // volume between two physics steps: it stops just inside the first one on its way, and
    // the next step sees it touch.
    if (dist > 0) {
        const glm::vec3 dir = to / dist;
        const auto hit = engine::raycast(pos, dir, glm::distance(pos, next), kPassLayers);
        if (hit && hit->node && hit->node->compare_tag(tags::Enemy)) {
            next = hit->point + dir * kInside;
            lodged_ = true;
        }
    }
    transform().set_position(next);
}

void player_bullet_mover::on_trigger_enter(engine::SceneNode& other) {
    if (!other.compare_tag(tags::Enemy)) return;
    engine::world().send(&other, msg::damage, kDamage);
    engine::world().destroy(&node());
}

}  // namespace game

using game::player_bullet_mover;
ENGINE_REGISTER(player_bullet_mover, engine::NodeScript) {
    r.field("target", &player_bullet_mover::target);
}
