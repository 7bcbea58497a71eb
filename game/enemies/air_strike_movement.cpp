/*
 * Start-up puts the node on a straight line through the player's position and schedules the
 * flight, and frame updates then carry it along that line. The first moving frame also starts the
 * destruction task, so flight and kills run side by side. Without a player nothing is scheduled,
 * and the node merely waits for its removal.
 */
#include "game/enemies/air_strike_movement.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/enemies/fire_support.h"

namespace game {

namespace {
// The path is 50 + 150 = 200 units, which takes about 1.7 s at kSpeed. With the wait of 1.5 s the
// flight ends near 3.2 s, well inside kLife.
constexpr float kBehind = 50, kBeyond = 150;
constexpr double kWaitBeforeRun = 1.5;
constexpr int kStrikeDamage = 1000;
}  // namespace

void air_strike_movement::on_start() {
    if (engine::SceneNode* player = tagged(tags::Player)) {
        player_trans = player->ref();
        const glm::vec3 p = player->transform().position();
        // The direction is read before face() turns the node below, so the path depends on the
        // rotation the node was created with.
        const glm::vec3 d = glm::inverse(transform().rotation()) * glm::vec3(0, 0, 1);
        start_pos = p - kBehind * d;
        final_pos = p + kBeyond * d;
        transform().set_position(start_pos);
        enemies::face(node(), p);
        if (engine::SceneNode* voice = tagged(tags::interactive_sound))
            engine::world().send(voice, msg::play_request_air_support);
        invoke(calls::make_runable, kWaitBeforeRun);
    } else {
        engine::log_info("Player not found");
    }
    engine::world().destroy(&node(), kLife);
}

void air_strike_movement::on_update() {
    if (!can_move || !player_trans) return;
    const float step = kSpeed * static_cast<float>(engine::game_time().delta_time());
    transform().set_position(enemies::move_towards(transform().position(), final_pos, step));
    // Lets the task start once only, on the first frame that moves.
    if (!call_destruction) {
        call_destruction = true;
        start_task(&air_strike_movement::destruction);
    }
}

engine::Task air_strike_movement::destruction() {
    // The loop sleeps between kills, so a soldier can vanish before its turn. References are kept
    // instead of pointers, and one that has gone reads as null.
    std::vector<engine::NodeRef> soldiers;
    for (engine::SceneNode* s : engine::world().find_all_with_tag(tags::enemy_soldier))
        soldiers.push_back(s->ref());
    for (const engine::NodeRef& soldier : soldiers) {
        if (engine::SceneNode* s = soldier.get()) engine::world().send(s, msg::die_with_air_strike);
        co_await engine::wait_seconds(kBetweenKills);
    }
    for (engine::SceneNode* enemy : engine::world().find_all_with_tag(tags::Enemy))
        engine::world().send(enemy, msg::damage, kStrikeDamage);
}

}  // namespace game

using game::air_strike_movement;
ENGINE_REGISTER(air_strike_movement, engine::NodeScript) {
    r.field("player_trans", &air_strike_movement::player_trans);
    r.field("start_pos", &air_strike_movement::start_pos);
    r.field("final_pos", &air_strike_movement::final_pos);
    r.field("can_move", &air_strike_movement::can_move);
    r.field("call_destruction", &air_strike_movement::call_destruction);
    r.method<&air_strike_movement::make_runable>("make_runable");
    r.method<&air_strike_movement::destruction>("destruction");
}
