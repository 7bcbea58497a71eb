#include "engine/fx/effects_random.h"

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine::fx {

Random& effects_random() {
    return World::current().services().effects_random();
}

void seed_effects(uint32_t game_seed) {
    effects_random().seed(game_seed ^ kEffectsSeedOffset);
}

}  // namespace engine::fx
