/*
 * Registers disbale_parent with the engine, exposing no fields or methods.
 */
#include "game/presentation/disbale_parent.h"

using game::disbale_parent;
ENGINE_REGISTER(disbale_parent, engine::NodeScript) {}
