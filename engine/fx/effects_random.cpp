#include "engine/fx/effects_random.h"

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine::fx {

namespace {
// A slot type of its own, so it never shares the game's Random slot.
struct EffectsRandom {
    Random random{1u ^ kEffectsSeedOffset};  // as if seeded with the default seed 1
};
}  // namespace

Random& effects_random() {
    return World::current().services().get<EffectsRandom>().random;
}

void seed_effects(uint32_t game_seed) {
    effects_random().seed(game_seed ^ kEffectsSeedOffset);
}

}  // namespace engine::fx
