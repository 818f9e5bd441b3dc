#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Components.h"
#include "platform/core/Runtime.h"
#include "tests/scenarios/Recorder.h"
#include "tests/scenarios/Taps.h"

namespace cs::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Two bodies about to touch: a dynamic crate just above a static floor, and a
// trigger area the crate is already inside.
std::unique_ptr<GameObject> touchingScene(bool floorIsTrigger)
{
    auto root = object("Scene");
    GameObject& crate = root->addChild(object("Crate"));
    crate.setTag("Box");
    crate.setLocalPosition({0.0f, 0.52f, 0.0f});
    crate.add<Body>();
    crate.add<BoxCollider>();
    crate.add<Recorder>();
    GameObject& floor = root->addChild(object("Floor"));
    floor.setTag("Platform");
    floor.add<BoxCollider>().size = {4.0f, 1.0f};
    floor.get<BoxCollider>()->isTrigger = floorIsTrigger;
    floor.setLocalPosition({0.0f, -0.5f, 0.0f});
    floor.add<Recorder>();
    return root;
}

using FrameOrderTest = RecorderTest;

TEST_F(FrameOrderTest, ContactsReachBothObjectsAfterTheStepNamingTheOtherOnce)
{
    rt.adoptScene("Test", touchingScene(false));
    for (int i = 0; i < 30; ++i)
        rt.frame(kFrame);
    auto& j = Recorder::journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "Crate.contact:Floor"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Floor.contact:Crate"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Crate.trigger:Floor"), 0);
    // The crate rests on the floor instead of falling through.
    EXPECT_NEAR(rt.find("Crate")->position().y, 0.5f, 0.05f);
}

TEST_F(FrameOrderTest, TriggersReachBothObjectsAndDoNotStopTheCrate)
{
    rt.adoptScene("Test", touchingScene(true));
    for (int i = 0; i < 30; ++i)
        rt.frame(kFrame);
    auto& j = Recorder::journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "Crate.trigger:Floor"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Floor.trigger:Crate"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Crate.contact:Floor"), 0);
    EXPECT_LT(rt.find("Crate")->position().y, 0.0f);  // fell through the area
}

TEST_F(FrameOrderTest, AHiddenObjectGetsNoPhysicsEvents)
{
    auto root = touchingScene(false);
    root->child("Floor")->setActive(false);
    rt.adoptScene("Test", std::move(root));
    for (int i = 0; i < 30; ++i)
        rt.frame(kFrame);
    EXPECT_EQ(at("Crate.contact:Floor"), -1);
    EXPECT_EQ(at("Floor.contact:Crate"), -1);
}

TEST_F(FrameOrderTest, OneFrameRunsStartsUpdatesButtonsCallsPhysicsThenDestruction)
{
    auto root = touchingScene(false);
    GameObject& b = root->addChild(object("Button"));
    b.setLocalPosition({100, 100, 0});
    b.add<Button>().onClick.push_back({Handle<GameObject>(root->child("Floor")), "Recorder", "Ping", ""});
    rt.adoptScene("Test", std::move(root));
    rt.find("Floor")->get<Recorder>()->schedule("ScheduleAgain", 0.0f);

    // One frame in which everything happens: a click, a due call, a contact.
    Recorder::journal().clear();
    rt.frame(kFrame, tapAt({100, 100}));
    const long start = at("Crate.start");
    const long update = at("Crate.update");
    const long ping = at("Floor.Ping");  // the button's click
    const long contact = at("Crate.contact:Floor");
    ASSERT_NE(start, -1);
    ASSERT_NE(ping, -1);
    ASSERT_NE(contact, -1);
    EXPECT_LT(start, update);
    EXPECT_LT(update, ping);
    EXPECT_LT(ping, contact);
    // The due call ran between the buttons and physics; it scheduled a Ping
    // for the next frame, not this one.
    EXPECT_EQ(std::count(Recorder::journal().begin(), Recorder::journal().end(), "Floor.Ping"), 1);
    rt.frame(kFrame);
    EXPECT_EQ(std::count(Recorder::journal().begin(), Recorder::journal().end(), "Floor.Ping"), 2);
}

// The update hooks keep tree order while objects appear at the top and
// inside the scene and a behaviour leaves the updates and comes back.
TEST_F(FrameOrderTest, UpdatesKeepTreeOrderAsObjectsAppearAndBehavioursLeaveAndRejoinTheUpdates)
{
    auto root = object("Scene");
    for (const char* name : {"A", "B", "C"})
        root->addChild(object(name)).add<Recorder>();
    root->child("B")->addChild(object("B1")).add<Recorder>();
    rt.adoptScene("Test", std::move(root));
    rt.frame(kFrame);

    auto updatesOfOneFrame = [&] {
        Recorder::journal().clear();
        rt.frame(kFrame);
        std::vector<std::string> updates;
        for (const std::string& line : Recorder::journal())
            if (line.size() > 7 && line.compare(line.size() - 7, 7, ".update") == 0)
                updates.push_back(line.substr(0, line.size() - 7));
        return updates;
    };
    GameObject d("D");
    d.add<Recorder>();
    GameObject b2("B2");
    b2.add<Recorder>();
    rt.instantiate(d);
    rt.instantiate(b2, rt.find("B"));
    rt.find("B/B1")->get<Recorder>()->takeUpdates(false);
    EXPECT_EQ(updatesOfOneFrame(), (std::vector<std::string>{"A", "B", "B2", "C", "D"}));
    rt.find("B/B1")->get<Recorder>()->takeUpdates(true);
    rt.find("A")->setActive(false);
    EXPECT_EQ(updatesOfOneFrame(), (std::vector<std::string>{"B", "B1", "B2", "C", "D"}));
    rt.destroy(*rt.find("C"));
    rt.find("A")->setActive(true);
    EXPECT_EQ(updatesOfOneFrame(), (std::vector<std::string>{"A", "B", "B1", "B2", "D"}));
}

// The journal of one whole frame in which every phase has something to do:
// the input filters, start and update hooks, a button click, a due delayed
// call, a contact, a frame service, a destruction and a requested scene load.
TEST_F(FrameOrderTest, AWholeFrameRunsEveryPhaseInTheDocumentedOrder)
{
    auto root = touchingScene(false);
    GameObject& b = root->addChild(object("Button"));
    b.setLocalPosition({100, 100, 0});
    b.add<Button>().onClick.push_back({Handle<GameObject>(root->child("Floor")), "Recorder", "Ping", ""});
    root->addChild(object("Doomed")).add<Recorder>();
    rt.adoptScene("Test", std::move(root));
    rt.setSceneSource(
        [](const std::string&, LoadedScene& out) {
            out.objects = object("Scene");
            out.objects->addChild(object("Next")).add<Recorder>();
            return std::string();
        },
        {"Test", "NextScene"});

    Handle<GameObject> doomed(rt.find("Doomed"));
    rt.addInputFilter([](Input&) { Recorder::journal().push_back("input filters"); });
    rt.addFrameService([&doomed] {
        Recorder::journal().push_back(doomed ? "frame services, Doomed still there" : "frame services, Doomed gone");
    });
    rt.find("Crate")->get<Recorder>()->schedule("Ping", 0.0f);
    rt.destroy(*doomed);
    ASSERT_TRUE(rt.requestSceneLoad("NextScene"));

    Recorder::journal().clear();
    rt.frame(kFrame, tapAt({100, 100}));

    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{
                                       "input filters",
                                       "Crate.start", "Floor.start",    // Doomed gets no more hooks
                                       "Crate.update", "Floor.update",  //
                                       "Floor.Ping",                    // the button
                                       "Crate.Ping",                    // the due delayed call
                                       "Crate.contact:Floor", "Floor.contact:Crate",
                                       "frame services, Doomed still there",
                                       "Next.awake",  // the requested scene, after the destruction
                                   }));
    EXPECT_FALSE(doomed);
    EXPECT_EQ(rt.activeSceneName(), "NextScene");
}

}  // namespace
}  // namespace cs::test
