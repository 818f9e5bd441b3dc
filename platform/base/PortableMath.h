#pragma once

namespace cs::portable {

// The few maths functions the simulation calls (Box2D turns angles into
// sines and cosines every step), computed the same to the last bit in every
// build. The C library's own differ between the desktop (glibc) and the
// browser (musl) in the odd last bit, and one such bit is enough for a
// replay to end in another place on the other build.
//
// Each works in double with nothing but + - * / (and the exact fmod and
// ldexp), in a fixed order, and rounds once to float: well within one unit
// in the last place of the true value, and identical on any IEEE machine
// that does not fuse a multiply and an add (both builds use
// -ffp-contract=off).
//
// The same code also stands in for the C library's sinf, cosf, sincosf,
// atan2f and expf in both programs, so that Box2D, which calls those, gets
// these (see cs_base in CMakeLists.txt).
float sin(float x);
float cos(float x);
// Both at once, each the same as sin(x) and cos(x) give.
void sinCos(float x, float& s, float& c);
float atan2(float y, float x);
float exp(float x);

}  // namespace cs::portable
