#include "platform/base/PortableMath.h"

// No <cmath> here: this file defines the C library's names itself.

namespace cs::portable {

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kQuarterPi = 7.85398163397448278999e-01;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kTwoPi = 6.28318530717958623200e+00;
// pi/2 in three parts, the first with its low bits clear, so that k times a
// part is exact for every k this code meets (fdlibm's split).
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050650619224932e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kTanEighthPi = 4.14213562373095034e-01;

bool isNan(double x) { return x != x; }
bool isInf(double x) { return x - x != x - x && !isNan(x); }
double magnitude(double x) { return x < 0.0 ? -x : x; }
double withSignOf(double value, double sign) { return (sign < 0.0 || (sign == 0.0 && 1.0 / sign < 0.0)) ? -magnitude(value) : magnitude(value); }

// Nearest whole number, as a double (ties away from zero).
double nearest(double x) { return static_cast<double>(static_cast<long long>(x + (x >= 0.0 ? 0.5 : -0.5))); }

// Taylor series on |r| <= pi/4: the first term left out is below 1e-16 of the value.
double sinNear0(double r)
{
    const double r2 = r * r;
    const double tail =
        -1.0 / 6.0 +
        r2 * (1.0 / 120.0 +
              r2 * (-1.0 / 5040.0 +
                    r2 * (1.0 / 362880.0 +
                          r2 * (-1.0 / 39916800.0 + r2 * (1.0 / 6227020800.0 + r2 * (-1.0 / 1307674368000.0))))));
    return r + r * r2 * tail;
}

double cosNear0(double r)
{
    const double r2 = r * r;
    const double tail =
        1.0 / 24.0 +
        r2 * (-1.0 / 720.0 +
              r2 * (1.0 / 40320.0 +
                    r2 * (-1.0 / 3628800.0 +
                          r2 * (1.0 / 479001600.0 + r2 * (-1.0 / 87178291200.0 + r2 * (1.0 / 20922789888000.0))))));
    return 1.0 - 0.5 * r2 + r2 * r2 * tail;
}

// x = k * pi/2 + r with |r| <= pi/4 (a little more for huge x); quadrant = k mod 4.
double reduce(double x, int& quadrant)
{
    // Angles this large never come from a simulation; fmod is exact, so
    // they still give the same (if not very meaningful) answer everywhere.
    if (magnitude(x) > 1.0e5)
        x = __builtin_fmod(x, kTwoPi);
    const double k = nearest(x * kTwoOverPi);
    quadrant = static_cast<int>(static_cast<long long>(k) & 3);
    return ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

void sinCos(double x, double& s, double& c)
{
    int quadrant = 0;
    const double r = reduce(x, quadrant);
    const double sr = sinNear0(r);
    const double cr = cosNear0(r);
    switch (quadrant) {
    case 0: s = sr; c = cr; break;
    case 1: s = cr; c = -sr; break;
    case 2: s = -sr; c = -cr; break;
    default: s = -cr; c = sr; break;
    }
}

// atan(u) for |u| <= tan(pi/8): the series' terms fall by 0.17 each, 21 of them reach 1e-17.
double atanNear0(double u)
{
    const double u2 = u * u;
    double sum = 0.0;
    for (int n = 20; n >= 0; --n)
        sum = (n % 2 == 0 ? 1.0 : -1.0) / static_cast<double>(2 * n + 1) + u2 * sum;
    return u * sum;
}

// atan(a) for a >= 0.
double atanOfPositive(double a)
{
    if (a > 1.0)
        return kHalfPi - atanOfPositive(1.0 / a);
    if (a > kTanEighthPi)
        return kQuarterPi + atanNear0((a - 1.0) / (a + 1.0));
    return atanNear0(a);
}

}  // namespace

float sin(float x)
{
    if (isNan(x) || isInf(x))
        return x - x;
    double s = 0.0, c = 0.0;
    sinCos(x, s, c);
    return static_cast<float>(s);
}

float cos(float x)
{
    if (isNan(x) || isInf(x))
        return x - x;
    double s = 0.0, c = 0.0;
    sinCos(x, s, c);
    return static_cast<float>(c);
}

void sinCos(float x, float& s, float& c)
{
    if (isNan(x) || isInf(x)) {
        s = c = x - x;
        return;
    }
    double sd = 0.0, cd = 0.0;
    sinCos(x, sd, cd);
    s = static_cast<float>(sd);
    c = static_cast<float>(cd);
}

float atan2(float y, float x)
{
    const double dy = y;
    const double dx = x;
    if (isNan(dx) || isNan(dy))
        return x + y;
    if (isInf(dx) && isInf(dy))
        return static_cast<float>(withSignOf(dx > 0.0 ? kQuarterPi : 3.0 * kQuarterPi, dy));
    if (dy == 0.0 || isInf(dx)) {
        const bool leftward = dx < 0.0 || (dx == 0.0 && 1.0 / dx < 0.0);
        return static_cast<float>(withSignOf(leftward ? kPi : 0.0, dy));
    }
    if (dx == 0.0 || isInf(dy))
        return static_cast<float>(withSignOf(kHalfPi, dy));
    double a = atanOfPositive(magnitude(dy) / magnitude(dx));
    if (dx < 0.0)
        a = kPi - a;
    return static_cast<float>(withSignOf(a, dy));
}

float exp(float x)
{
    if (isNan(x))
        return x;
    if (x > 88.8f)
        return static_cast<float>(1.0e300 * 1.0e300);  // infinity
    if (x < -104.0f)
        return 0.0f;
    const double dx = x;
    const double k = nearest(dx * kInvLn2);
    const double r = (dx - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln2 / 2
    double p = 1.0;
    for (int n = 13; n >= 1; --n)
        p = 1.0 + p * r / static_cast<double>(n);
    return static_cast<float>(__builtin_ldexp(p, static_cast<int>(k)));
}

}  // namespace cs::portable

// The C library's names, for Box2D and everything else in the program.
extern "C" {
float sinf(float x) { return cs::portable::sin(x); }
float cosf(float x) { return cs::portable::cos(x); }
// One reduction and one pair of series for both: Box2D asks for the two
// together for every body it moves, every step.
void sincosf(float x, float* s, float* c)
{
    cs::portable::sinCos(x, *s, *c);
}
float atan2f(float y, float x) { return cs::portable::atan2(y, x); }
float expf(float x) { return cs::portable::exp(x); }
}
