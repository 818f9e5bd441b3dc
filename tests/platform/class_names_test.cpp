#include <gtest/gtest.h>

#include <string>

#include "platform/core/ClassRegistry.h"
#include "tests/scenarios/Recorder.h"

namespace cs::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Another class that would like the recorder's name.
class Impostor : public Described<Impostor, Behaviour> {
public:
    static void describe(Describe<Impostor>& d) { d.name("Recorder"); }
};

TEST(ClassNames, ASecondClassUnderATakenNameIsRefusedWithOneLine)
{
    ClassRegistry registry;
    registry.add<Recorder>();
    registry.add<Recorder>();  // the same class again, as every start-up does
    EXPECT_TRUE(registry.problems().empty());

    registry.add<Impostor>();
    registry.add<Impostor>();
    EXPECT_EQ(registry.problems(), (std::vector<std::string>{
                                       "two classes describe themselves as 'Recorder': give one of them another name"}));
    EXPECT_EQ(registry.find("Recorder"), &classInfoOf<Recorder>()) << "the first keeps the name";
}

using DelayedCalls = RecorderTest;

// A misspelt operation is one line at the call and schedules nothing.
TEST_F(DelayedCalls, AnOperationTheClassDoesNotDescribeIsRefusedWithOneLine)
{
    auto root = object("Scene");
    auto& r = root->addChild(object("A")).add<Recorder>();
    rt.adoptScene("Test", std::move(root));

    r.schedule("Pnig", 0.0f);
    EXPECT_EQ(rt.pendingCalls(r, "Pnig"), 0);
    ASSERT_EQ(rt.log().lines().size(), 1u);
    EXPECT_EQ(rt.log().lines()[0].level, Log::Level::Warning);
    EXPECT_EQ(rt.log().lines()[0].text, "delayed call refused: 'Recorder' has no operation 'Pnig'");

    r.schedule("Ping", 0.0f);
    rt.frame(kFrame);
    EXPECT_EQ(r.calls, 1) << "known operations still run";
}

}  // namespace
}  // namespace cs::test
