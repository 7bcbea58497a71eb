/*
 * Registers the destination list by name; it has no behaviour.
 */
#include "game/enemies/dest_positions.h"

using game::dest_positions;
ENGINE_REGISTER(dest_positions, engine::NodeScript) {
    r.field("dest_pos", &dest_positions::dest_pos);
}
