/*
 * Puts the player on this environment's start point as soon as the definition is created, and
 * exposes the goals, limits and layout lists as named fields. After that one move the script is
 * plain data for other code to read.
 */
#include "game/level/array_start_pos.h"

#include "engine/core/world.h"
#include "game/core/names.h"

namespace game {

void array_start_pos::on_create() {
    engine::SceneNode* player = engine::world().find_with_tag(tags::Player);
    engine::SceneNode* start = player_start_pos.get();
    // Only the position is copied, so the player keeps the facing it had. If the player or the
    // start point is missing, the player stays where it is and nothing is logged.
    if (player && start) player->transform().set_position(start->transform().position());
}

}  // namespace game

using game::array_start_pos;
ENGINE_REGISTER(array_start_pos, engine::NodeScript) {
    r.field("require_score", &array_start_pos::require_score);
    r.field("total_bullets", &array_start_pos::total_bullets);
    r.field("total_time", &array_start_pos::total_time);
    r.field("more_than_rings", &array_start_pos::more_than_rings);
    r.field("more_than_value", &array_start_pos::more_than_value);
    r.field("save_bullets", &array_start_pos::save_bullets);
    r.field("star_time", &array_start_pos::star_time);
    r.field("number_of_rounds", &array_start_pos::number_of_rounds);
    r.field("is_wind", &array_start_pos::is_wind);
    r.field("player_start_pos", &array_start_pos::player_start_pos);
    r.field("rot_x_limits", &array_start_pos::rot_x_limits);
    r.field("AI_rot_values_x", &array_start_pos::AI_rot_values_x);
    r.field("AI_rot_values_y", &array_start_pos::AI_rot_values_y);
    r.field("array_enemy_pos", &array_start_pos::array_enemy_pos);
    r.field("level_elements", &array_start_pos::level_elements);
    r.field("should_not_fog", &array_start_pos::should_not_fog);
}
