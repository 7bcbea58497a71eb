#include "engine/fx/effects_random.h"

namespace engine::fx {

Random& effects_random() {
    static Random source(1 ^ 0x9e3779b9u);
    return source;
}

void seed_effects(uint32_t game_seed) {
    effects_random().seed(game_seed ^ 0x9e3779b9u);
}

}  // namespace engine::fx
