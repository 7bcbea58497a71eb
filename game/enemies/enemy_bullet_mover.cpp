#include "game/enemies/enemy_bullet_mover.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/enemies/fire_support.h"
#include "game/level/GameManager.h"

namespace game {

namespace {
constexpr float kRocketBlastDamage = 7;
}

float enemy_bullet_mover::level_damage(int level_no) {
    return static_cast<float>(std::clamp(level_no / 2, 2, 5));
}

void enemy_bullet_mover::on_create() {
    enemies::face(node(), target);
}

void enemy_bullet_mover::on_start() {
    if (!is_rocket) damage = level_damage(GameManager::level_no);
    enemies::face(node(), target);
}

void enemy_bullet_mover::on_update() {
    if (target == glm::vec3(0)) return;
    const glm::vec3 pos = transform().position();
    if (pos != target) {
        const float step = kSpeed * static_cast<float>(engine::game_time().delta_time());
        transform().set_position(enemies::move_towards(pos, target, step));
        return;
    }
    if (is_rocket) {
        engine::world().send(&node(), msg::show_explosion);
        // One impact in four hurts the player wherever it lands.
        if (engine::random().range_int(1, 4) == 3)
            if (engine::SceneNode* player = enemies::tagged(tags::Player))
                engine::world().send(player, msg::make_damage, kRocketBlastDamage);
    }
    engine::world().destroy(&node());
}

void enemy_bullet_mover::on_trigger_enter(engine::SceneNode& other) {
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
