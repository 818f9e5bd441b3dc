// The numbers the simulation draws and computes must come out the same in
// the desktop and the browser build: the random ranges, and the sines,
// cosines, arc tangents and exponentials Box2D asks the C library for.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "platform/base/PortableMath.h"
#include "platform/base/Random.h"

namespace cs {
namespace {

// Units in the last place between a float and the true (double) value.
double ulpsFrom(float got, double truth)
{
    const float near = static_cast<float>(truth);
    const double ulp = std::nextafter(std::fabs(near), std::numeric_limits<float>::infinity()) - std::fabs(near);
    return std::fabs(static_cast<double>(got) - truth) / (ulp > 0 ? ulp : std::numeric_limits<float>::denorm_min());
}

// Angles a tower meets (small, near the quadrant edges, a few turns) and
// some it never does, in both signs.
std::vector<float> angles()
{
    std::vector<float> xs = {0.0f, 1e-30f, 1e-7f, 0.1f, 0.5f, 0.785398f, 0.7853982f, 1.0f, 1.5707963f, 1.5707964f,
                             2.0f, 3.1415925f, 3.1415927f, 4.712389f, 6.2831855f, 10.0f, 100.0f, 1000.5f, 12345.6f,
                             99999.0f, 3.0e5f, 1.0e7f};
    std::mt19937 pick(5);
    std::uniform_real_distribution<float> turn(-20.0f, 20.0f);
    for (int i = 0; i < 20000; ++i)
        xs.push_back(turn(pick));
    const std::size_t n = xs.size();
    for (std::size_t i = 0; i < n; ++i)
        xs.push_back(-xs[i]);
    return xs;
}

TEST(PortableMath, SineAndCosineAreWithinOneUnitInTheLastPlace)
{
    double worst = 0.0;
    for (float x : angles()) {
        // Beyond 1e5 the reduction is by a rounded 2 pi: same everywhere, not accurate.
        if (std::fabs(x) > 1.0e5f)
            continue;
        worst = std::max({worst, ulpsFrom(portable::sin(x), std::sin(static_cast<double>(x))),
                          ulpsFrom(portable::cos(x), std::cos(static_cast<double>(x)))});
        ASSERT_LE(worst, 1.0) << "at x = " << x;
    }
    EXPECT_LT(worst, 0.51) << "the result is rounded once from double: it should be almost always the nearest float";
}

// Box2D asks for both at once (sincosf) for every body it moves: one bit
// apart from sin and cos would move a replay that another path computes.
TEST(PortableMath, SineAndCosineTogetherAreBitForBitTheSameAsEachAlone)
{
    std::vector<float> xs = angles();
    for (float x : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), -0.0f})
        xs.push_back(x);
    for (float x : xs) {
        float s = 1.0f, c = 1.0f;
        portable::sinCos(x, s, c);
        const float sin = portable::sin(x), cos = portable::cos(x);
        ASSERT_EQ(std::memcmp(&s, &sin, sizeof s), 0) << "sin at x = " << x;
        ASSERT_EQ(std::memcmp(&c, &cos, sizeof c), 0) << "cos at x = " << x;
    }
}

TEST(PortableMath, ArcTangentCoversEveryQuadrantAndAxis)
{
    std::mt19937 pick(9);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    for (int i = 0; i < 20000; ++i) {
        const float y = coordinate(pick), x = coordinate(pick);
        ASSERT_LE(ulpsFrom(portable::atan2(y, x), std::atan2(static_cast<double>(y), static_cast<double>(x))), 1.0)
            << "atan2(" << y << ", " << x << ")";
    }
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> edges[] = {{0.0f, 1.0f},  {-0.0f, 1.0f}, {0.0f, -1.0f}, {-0.0f, -1.0f},
                                             {1.0f, 0.0f},  {-1.0f, 0.0f}, {0.0f, -0.0f}, {-0.0f, -0.0f},
                                             {1.0f, inf},   {1.0f, -inf},  {inf, 1.0f},   {-inf, -inf},
                                             {inf, inf},    {1e-30f, 1e30f}, {1e30f, -1e-30f}};
    for (auto [y, x] : edges) {
        const float want = std::atan2(y, x);
        const float got = portable::atan2(y, x);
        EXPECT_LE(ulpsFrom(got, std::atan2(static_cast<double>(y), static_cast<double>(x))), 1.0)
            << "atan2(" << y << ", " << x << ")";
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << "atan2(" << y << ", " << x << ")";
    }
}

TEST(PortableMath, ExponentialOverItsWholeRange)
{
    for (float x = -103.0f; x < 88.7f; x += 0.0137f)
        ASSERT_LE(ulpsFrom(portable::exp(x), std::exp(static_cast<double>(x))), 1.0) << "exp(" << x << ")";
    EXPECT_EQ(portable::exp(0.0f), 1.0f);
    EXPECT_TRUE(std::isinf(portable::exp(100.0f)));
    EXPECT_EQ(portable::exp(-200.0f), 0.0f);
}

TEST(PortableMath, NotANumberAndInfinityGiveWhatTheCLibraryGives)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float x : {inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(portable::sin(x))) << x;
        EXPECT_TRUE(std::isnan(portable::cos(x))) << x;
    }
    EXPECT_TRUE(std::isnan(portable::atan2(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(portable::exp(nan)));
}

// What Box2D calls by the C library's names is ours: the shared Box2D looks
// them up in the global scope, and there they are this program's.
TEST(PortableMath, TheCLibraryNamesResolveToThisProgramNotTheMathsLibrary)
{
    Dl_info ours{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&cs::portable::sin), &ours), 0);
    for (const char* name : {"sinf", "cosf", "sincosf", "atan2f", "expf"}) {
        void* found = dlsym(RTLD_DEFAULT, name);
        ASSERT_NE(found, nullptr) << name;
        Dl_info where{};
        ASSERT_NE(dladdr(found, &where), 0) << name;
        EXPECT_STREQ(where.dli_fname, ours.dli_fname) << name << " comes from " << where.dli_fname;
    }
    for (float x : {0.3f, 2.5f, -7.0f}) {
        volatile float v = x;  // keeps the compiler from working sinf out itself
        EXPECT_EQ(::sinf(v), portable::sin(x));
        EXPECT_EQ(::expf(v), portable::exp(x));
    }
}

// The desktop keeps the very sequences it always drew from a seed (those
// of libstdc++'s uniform_int_distribution), and they no longer depend on
// which C++ library the program was built with.
TEST(Random, DrawsWhatTheDesktopsLibraryDrewForEverySeedAndRange)
{
    const std::pair<int, int> ranges[] = {{0, 2}, {2, 4}, {0, 3}, {-5, 7}, {0, 1000003}, {-2147483647, 2147483647},
                                          {0, 2147483647}};
    for (std::uint64_t seed : {0ull, 1ull, 7ull, 1234567890123ull}) {
        Random ours(seed);
        std::mt19937_64 engine(seed);
        for (auto [lo, hi] : ranges)
            for (int i = 0; i < 2000; ++i) {
                std::uniform_int_distribution<int> theirs(lo, hi - 1);
                ASSERT_EQ(ours.range(lo, hi), theirs(engine)) << "seed " << seed << " range [" << lo << ", " << hi << ")";
            }
    }
    Random empty(3);
    EXPECT_EQ(empty.range(4, 4), 4);
    EXPECT_EQ(empty.range(4, 2), 4);
}

}  // namespace
}  // namespace cs
