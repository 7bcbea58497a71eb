/*
 * Moves a projectile in a straight line, one step per frame, and casts that step against the
 * player's layer before taking it. A hit goes to touch(), which deals the damage. The frame that
 * begins on the target ends the node, after the explosion if it is a rocket.
 */
#include "game/enemies/enemy_bullet_mover.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/enemies/fire_support.h"
#include "game/level/GameManager.h"

namespace game {

namespace {
constexpr float kRocketBlastDamage = 7;
constexpr float kBodyReach = 5;  // the player's body lies within this of the rig's origin

// Projects p onto the segment and clamps the result to its ends. With a = (0,0,0), b = (10,0,0)
// and p = (12,3,0), t is 1.2, clamped to 1, and the distance is about 3.6. A segment of no length
// uses t = 0, which avoids dividing by zero.
float distance_to_segment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + t * ab);
}
}  // namespace

// Only a path that comes near the player is cast: most of a flight is far away.
bool enemy_bullet_mover::near_player(const glm::vec3& from, const glm::vec3& to) const {
    const engine::SceneNode* p = player_.get();
    return p && distance_to_segment(p->transform().position(), from, to) < kBodyReach;
}

// The division drops the remainder: levels up to 5 give 2, level 7 gives 3, and level 10 and above
// give 5.
float enemy_bullet_mover::level_damage(int level_no) {
    return static_cast<float>(std::clamp(level_no / 2, 2, 5));
}

void enemy_bullet_mover::on_create() {
    enemies::face(node(), target);
}

void enemy_bullet_mover::on_start() {
    if (!is_rocket) damage = level_damage(GameManager::level_no);
    enemies::face(node(), target);
    if (const engine::SceneNode* player = tagged(tags::Player)) {
        player_ = player->ref();
        // The mask stays 0 without a player, and on_update then casts nothing.
        body_layers_ = 1u << player->layer();
    }
}

void enemy_bullet_mover::on_update() {
    // An unaimed projectile stays where it is and is not removed.
    if (target == glm::vec3(0)) return;
    const glm::vec3 pos = transform().position();
    // The exact comparison relies on move_towards landing on the target itself, not just near it.
    if (pos != target) {
        const float step = kSpeed * static_cast<float>(engine::game_time().delta_time());
        const glm::vec3 next = enemies::move_towards(pos, target, step);
        const float length = glm::distance(pos, next);
        // The length is 0 when no game time has passed; the test keeps the division below valid.
        if (body_layers_ && length > 0 && near_player(pos, next))
            if (auto hit = engine::raycast(pos, (next - pos) / length, length, body_layers_, true))
                touch(*hit->node);
        // The messages sent by touch() may have destroyed the node.
        if (!node().destroyed()) transform().set_position(next);
        return;
    }
    if (is_rocket) {
        engine::world().send(&node(), msg::show_explosion);
        // One impact in four hurts the player wherever it lands.
        if (engine::random().range_int(1, 4) == 3)
            if (engine::SceneNode* player = tagged(tags::Player))
                engine::world().send(player, msg::make_damage, kRocketBlastDamage);
    }
    engine::world().destroy(&node());
}

// A plain bullet is not removed here, so it flies on to its target after hurting the player.
void enemy_bullet_mover::touch(engine::SceneNode& other) {
    if (!other.compare_tag(tags::Player)) return;
    engine::world().send(&other, msg::make_damage, damage);
    if (is_rocket) {
        engine::world().send(&node(), msg::show_explosion);
        engine::world().send(&node(), msg::Active);
    }
}

}  // namespace game

using game::enemy_bullet_mover;
ENGINE_REGISTER(enemy_bullet_mover, engine::NodeScript) {
    r.field("target", &enemy_bullet_mover::target);
    r.field("damage", &enemy_bullet_mover::damage);
    r.field("is_rocket", &enemy_bullet_mover::is_rocket);
}
