#pragma once
// The random stream of visual effects. It is seeded from the game's seed but is a source
// of its own, so effects that come and go (and a headless run that draws nothing) never
// shift the game's own sequence of draws.
#include <cstdint>

#include "engine/core/random.h"

namespace engine::fx {

Random& effects_random();
// Seeds the effects stream from the game's seed (a fixed offset keeps it apart from it).
void seed_effects(uint32_t game_seed);

}  // namespace engine::fx
