/*
 * Registers remove_parent with the engine, exposing no fields or methods.
 */
#include "game/presentation/remove_parent.h"

using game::remove_parent;
ENGINE_REGISTER(remove_parent, engine::NodeScript) {}
