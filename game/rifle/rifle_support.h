#pragma once
// A clamp whose exact behaviour the aiming rules depend on: a designer may give its bounds
// in the wrong order.

namespace game::rifle {

// Below lo gives lo, else above hi gives hi: with lo > hi every value below lo gives lo.
float clamp_lo_hi(float value, float lo, float hi);

}  // namespace game::rifle
