/*
 * Testing lo first settles crossed bounds: with lo 5 and hi 2, 3 gives 5 and 7 gives 2.
 */
#include "game/rifle/rifle_support.h"

namespace game::rifle {

float clamp_lo_hi(float value, float lo, float hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

}  // namespace game::rifle
