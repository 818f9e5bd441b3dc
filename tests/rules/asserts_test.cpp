#include <gtest/gtest.h>

#include <cassert>

namespace {

// The build that runs the tests keeps its asserts: a test that reaches a
// broken promise must stop there, not run on past it.
TEST(Build, AssertsAreCompiledIn)
{
#ifdef NDEBUG
    ADD_FAILURE() << "NDEBUG is defined: the asserts are compiled out of the build the tests run in";
#endif
    EXPECT_DEATH(assert(false && "asserts are on"), "asserts are on");
}

}  // namespace
