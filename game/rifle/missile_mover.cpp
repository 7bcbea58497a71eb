/*
 * Moves a projectile forward each frame, first turning it toward its target if it has one, until
 * its lifetime has passed. The turn comes before the move, so the path bends gradually instead of
 * snapping to the target, and without a target it stays straight.
 */
#include "game/rifle/missile_mover.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/world.h"
#include "game/core/names.h"

namespace game {

namespace {
// The rotation whose forward (+z) axis is f, upright where it can be.
glm::quat facing(const glm::vec3& f) {
    // When f points straight up or down this cross product vanishes and could not be normalized,
    // so the x axis stands in as the right-hand side.
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), f);
    r = glm::length(r) < 1e-6f ? glm::vec3(1, 0, 0) : glm::normalize(r);
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}
}  // namespace

void missile_mover::on_start() {
    born_ = engine::game_time().time();
}

void missile_mover::on_update() {
    const double now = engine::game_time().time();
    if (now >= born_ + LifeTime) {
        // The message goes out before the destroy, while the node is still there to receive it.
        engine::world().send(&node(), msg::Active, {}, engine::SendMode::Quiet);
        engine::world().destroy(&node());
        return;
    }
    const float dt = static_cast<float>(engine::game_time().delta_time());
    if (const engine::SceneNode* target = Target.get()) {
        const glm::vec3 to = target->transform().position() - transform().position();
        if (glm::length(to) > 1e-4f) {
            const glm::quat want = facing(glm::normalize(to));
            const glm::quat have = transform().rotation();
            const float angle = glm::degrees(glm::angle(glm::inverse(have) * want));
            // The share of the remaining angle that this frame may cover: 90 degrees per second
            // over 0.02 s allows 1.8 degrees, so with 45 to go t is 0.04. The cap at 1 prevents
            // turning past the target.
            const float t = angle > 0 ? std::min(1.0f, TurnSpeed * dt / angle) : 1.0f;
            transform().set_rotation(glm::slerp(have, want, t));
        }
    }
    transform().translate(transform().forward() * Speed * dt);
}

}  // namespace game

using game::missile_mover;
ENGINE_REGISTER(missile_mover, engine::NodeScript) {
    r.field("Speed", &missile_mover::Speed);
    r.field("TurnSpeed", &missile_mover::TurnSpeed);
    r.field("LifeTime", &missile_mover::LifeTime);
    r.field("Owner", &missile_mover::Owner);
    r.field("Target", &missile_mover::Target);
}
