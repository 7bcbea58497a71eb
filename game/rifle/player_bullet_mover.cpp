#include "game/rifle/player_bullet_mover.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "game/core/names.h"

namespace game {

namespace {
constexpr float kSpeed = 200;    // units per second of game time
constexpr double kLifetime = 2;  // seconds, for a bullet that never arrives
constexpr int kDamage = 2;       // the receiver ignores the value
}  // namespace

void player_bullet_mover::on_start() {
    if (target == glm::vec3(0)) engine::world().destroy(&node());
    engine::world().destroy(&node(), kLifetime);
}

void player_bullet_mover::on_update() {
    const glm::vec3 pos = transform().position();
    if (pos == target) engine::world().destroy(&node());
    const glm::vec3 to = target - pos;
    const float step = kSpeed * static_cast<float>(engine::game_time().delta_time());
    const float dist = glm::length(to);
    transform().set_position(dist <= step || dist == 0 ? target : pos + to / dist * step);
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
