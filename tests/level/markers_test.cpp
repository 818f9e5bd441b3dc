/*
 * Checks the trigger markers that crates pass through: one counts a goal down and completes the
 * level, one counts without end, and one adds an icon per crate. Most tests call onTrigger
 * directly with a bare tagged object, which fixes exactly how many entries fall between two
 * frames; the last one drops real crates through the physics. The counting markers report to the
 * registered level manager, which pays the coins, and then climb one unit. Completion waits for
 * the marker's next frame, so the tests run a frame before they look for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "level/Checkpoint.h"
#include "level/SavedProgress.h"
#include "level/Survival.h"
#include "level/UiHolder.h"
#include "tests/scenarios/LevelFixture.h"

namespace cs::test {
namespace {

class MarkerTest : public LevelFixture {
protected:
    static constexpr float kMarkerY = -4.7f;  // just above the fixture's ground top (-5.5), as shipped

    // A marker as the shipped levels have it: a thin trigger band as wide as
    // the ground, carrying the given behaviours.
    GameObject& addMarker(const std::function<void(GameObject&)>& dress)
    {
        // The original is only a template and dies with this call; the caller gets the live copy.
        // Behaviours and their fields are therefore set by dress before the copy is made, and a
        // test must not keep references to what dress saw.
        GameObject original("Marker");
        original.setPosition({0.0f, kMarkerY, 0.0f});
        auto& band = original.add<BoxCollider>();
        band.size = {4.0f, 0.2f};
        band.isTrigger = true;
        dress(original);
        return *rt.instantiate(original);
    }

    // Needs a loaded level, since the goal label is placed under its Canvas. Each call points goal
    // at the new label, and the checkpoint returned is the one on the live marker, not on the
    // template.
    Checkpoint& addCheckpoint(int boxesLeft)
    {
        GameObject labelOriginal("Goal");
        labelOriginal.add<Text>();
        goal = rt.instantiate(labelOriginal, rt.find("Canvas"))->get<Text>();
        GameObject& marker = addMarker([&](GameObject& o) {
            auto& c = o.add<Checkpoint>();
            c.boxesLeft = boxesLeft;
            c.count = Handle<Text>(goal);
        });
        return *marker.get<Checkpoint>();
    }

    // The object is never put into the running level; it exists to be handed to onTrigger. It is
    // kept until the test ends, and because each one has its own allocation, earlier references
    // stay valid when the vector grows.
    GameObject& tagged(const std::string& name, const std::string& tag)
    {
        others.push_back(std::make_unique<GameObject>(name));
        others.back()->setTag(tag);
        return *others.back();
    }
    GameObject& crate(const std::string& name = "Crate") { return tagged(name, "Box"); }

    // Counts the log lines containing the text, so a test can tell a message written once from one
    // written every frame.
    int logLinesWith(const std::string& part)
    {
        int n = 0;
        for (const auto& line : rt.log().lines())
            n += line.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    // Belongs to the loaded level and is only valid until the next one is loaded.
    Text* goal = nullptr;
    std::vector<std::unique_ptr<GameObject>> others;
};

TEST_F(MarkerTest, ACheckpointCompletesInTheFirstFrameOnlyWhenItsGoalIsExactlyZero)
{
    struct Case {
        int boxesLeft;
        bool completes;
    };
    // A goal that starts below zero was never reached by counting, so it must not complete. This
    // differs from a goal that crates take from 1 to -1 within one frame, which does.
    const Case cases[] = {{0, true}, {-1, false}, {-5, false}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxesLeft);
        resetGameRunWideValues();
        loadLevel();
        addCheckpoint(c.boxesLeft);
        frames(1);
        EXPECT_EQ(GameManager::LevelCompleted, c.completes);
        EXPECT_EQ(rt.find("Canvas/LevelComplete")->activeSelf(), c.completes);
        EXPECT_EQ(goal->text, "X " + std::to_string(c.boxesLeft));
        // The longer run shows that a goal which did not complete at once does not do so later
        // without a crate.
        frames(120);
        EXPECT_EQ(GameManager::LevelCompleted, c.completes);
    }
}

TEST_F(MarkerTest, FiveCratesCountTheGoalDownPayClimbAndTheLastCompletesAtTheNextFrame)
{
    loadLevel();
    Checkpoint& cp = addCheckpoint(5);
    frames(1);
    std::vector<std::string> shown{goal->text};
    for (int i = 1; i <= 5; ++i) {
        cp.onTrigger(crate("Crate" + std::to_string(i)));
        // The climb and the payment happen inside the trigger call, before any frame; only the
        // label and the completion are read after one. Five crates take the marker from -4.7 to
        // 0.3.
        EXPECT_FLOAT_EQ(cp.owner()->position().y, kMarkerY + static_cast<float>(i));
        EXPECT_EQ(manager->Coins, 3 * i);
        frames(1);
        shown.push_back(goal->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"X 5", "X 4", "X 3", "X 2", "X 1", "X 0"}));
    EXPECT_EQ(rt.store().getInt(SavedProgress::kTotalCoins), 15);
    EXPECT_TRUE(GameManager::LevelCompleted);
    EXPECT_EQ(label("Canvas/LevelComplete/Coins").text, "+15");
}

TEST_F(MarkerTest, CompletionHappensInTheFrameAfterTheLastCrateNotInsideItsTriggerEvent)
{
    loadLevel();
    Checkpoint& cp = addCheckpoint(1);
    frames(1);
    cp.onTrigger(crate());
    EXPECT_EQ(cp.boxesLeft, 0);
    // Waiting for the frame lets every crate of the same physics step be counted and paid before
    // the panel is filled in.
    EXPECT_FALSE(GameManager::LevelCompleted);
    frames(1);
    EXPECT_TRUE(GameManager::LevelCompleted);
}

TEST_F(MarkerTest, ACrateAfterTheGoalStillCountsAndTheRunStaysCompleteWithoutFurtherCompletions)
{
    loadLevel();
    Checkpoint& cp = addCheckpoint(1);
    frames(1);
    cp.onTrigger(crate("Crate1"));
    frames(3);
    ASSERT_TRUE(GameManager::LevelCompleted);
    EXPECT_EQ(label("Canvas/LevelComplete/Coins").text, "+3");

    cp.onTrigger(crate("Crate2"));
    frames(3);
    EXPECT_EQ(cp.boxesLeft, -1);
    EXPECT_EQ(goal->text, "X -1");
    EXPECT_FLOAT_EQ(cp.owner()->position().y, kMarkerY + 2.0f);
    // The second crate is paid, 2 * 3 = 6, so the panel's +3 below can only mean that no second
    // completion took place.
    EXPECT_EQ(manager->Coins, 6);
    // Each completion rewrites the panel's coin line; it keeps the old one.
    EXPECT_EQ(label("Canvas/LevelComplete/Coins").text, "+3");
    EXPECT_TRUE(GameManager::LevelCompleted);
    EXPECT_TRUE(rt.find("Canvas/LevelComplete")->activeSelf());
}

// Two crates through the band in one physics step when one was still needed:
// the goal goes from 1 to -1 between two frames and is never seen at 0.
TEST_F(MarkerTest, TwoCratesCountedInOneFrameOverTheGoalStillCompleteTheLevelOnce)
{
    loadLevel();
    Checkpoint& cp = addCheckpoint(1);
    frames(1);
    // No frame runs between the two calls, as when both crates enter in one physics step. Testing
    // only for a goal of exactly 0 at the next frame would miss the win.
    cp.onTrigger(crate("A"));
    cp.onTrigger(crate("B"));
    EXPECT_EQ(cp.boxesLeft, -1);
    frames(1);
    EXPECT_TRUE(GameManager::LevelCompleted);
    EXPECT_TRUE(rt.find("Canvas/LevelComplete")->activeSelf());
    // Both crates were paid before the completion, hence +6. The third brings the coins to 9, and
    // a line still at +6 shows the level was not completed again.
    EXPECT_EQ(label("Canvas/LevelComplete/Coins").text, "+6");
    cp.onTrigger(crate("C"));  // after the goal: counted, but completes nothing again
    frames(2);
    EXPECT_EQ(label("Canvas/LevelComplete/Coins").text, "+6");
}

TEST_F(MarkerTest, EveryEntryCountsAgainAlsoOfTheSameCrateAndOfCratesArrivingTogether)
{
    loadLevel();
    Checkpoint& cp = addCheckpoint(10);
    GameObject& survival = addMarker([](GameObject& o) { o.add<Survival>(); });
    frames(1);
    GameObject& once = crate("Once");
    cp.onTrigger(once);
    // The markers keep no list of crates they have seen; each entry counts. Four entries take the
    // goal from 10 to 6.
    cp.onTrigger(once);  // it left the area and came back
    cp.onTrigger(crate("A"));
    cp.onTrigger(crate("B"));  // two in one physics step
    EXPECT_EQ(cp.boxesLeft, 6);
    survival.get<Survival>()->onTrigger(once);
    survival.get<Survival>()->onTrigger(once);
    EXPECT_FLOAT_EQ(survival.position().y, kMarkerY + 2.0f);
    // Both markers report to the same manager: four entries from the checkpoint and two from the
    // other marker.
    EXPECT_EQ(manager->surv, 6);
}

TEST_F(MarkerTest, AnythingButACrateLeavesEveryMarkerAsItWas)
{
    // The tag is compared exactly, including case, so "box" and "BOX" are no crates.
    const char* tags[] = {"Platform", "GameOver", "Ruby", "box", "BOX", ""};
    loadLevel();
    Checkpoint& cp = addCheckpoint(3);
    GameObject& survival = addMarker([](GameObject& o) { o.add<Survival>(); });
    GameObject& panel = *rt.find("Canvas");
    GameObject icon("Icon");
    GameObject& holder = addMarker([&](GameObject& o) {
        auto& h = o.add<UiHolder>();
        // Template and panel are both set, so an unchanged number of children can only come from
        // the tag being refused.
        h.BoxesUI = Handle<GameObject>(&icon);
        h.PanelBox = Handle<GameObject>(&panel);
    });
    frames(1);
    // Taken after the checkpoint's label was added to the same Canvas, so that only icons could
    // change it.
    const std::size_t panelChildren = panel.children().size();
    for (const char* tag : tags) {
        SCOPED_TRACE(tag);
        GameObject& other = tagged("Other", tag);
        cp.onTrigger(other);
        survival.get<Survival>()->onTrigger(other);
        holder.get<UiHolder>()->onTrigger(other);
    }
    frames(1);
    EXPECT_EQ(cp.boxesLeft, 3);
    EXPECT_FLOAT_EQ(cp.owner()->position().y, kMarkerY);
    EXPECT_FLOAT_EQ(survival.position().y, kMarkerY);
    EXPECT_EQ(panel.children().size(), panelChildren);
    EXPECT_EQ(manager->surv, 0);
    EXPECT_EQ(manager->Coins, 0);
}

TEST_F(MarkerTest, SurvivalCountsAndClimbsWithoutEverCompleting)
{
    loadLevel();
    GameObject& marker = addMarker([](GameObject& o) { o.add<Survival>(); });
    marker.setPosition({20.0f, kMarkerY, 0.0f});  // aside: climbing 40 units it would sweep over the held crate
    frames(1);
    for (int i = 0; i < 40; ++i) {
        marker.get<Survival>()->onTrigger(crate());
        frames(1);
    }
    EXPECT_EQ(manager->surv, 40);
    EXPECT_EQ(manager->Coins, 120);
    EXPECT_FLOAT_EQ(marker.position().y, kMarkerY + 40.0f);
    EXPECT_FALSE(GameManager::LevelCompleted);
}

TEST_F(MarkerTest, WithNoManagerAMarkerWritesALineAndChangesNothing)
{
    loadLevel();
    // A goal of 0 would complete in the first frame, so no frame may run before the manager is
    // taken away.
    Checkpoint& cp = addCheckpoint(0);
    GameObject& survival = addMarker([](GameObject& o) { o.add<Survival>(); });
    // Only the registration is cleared; the manager object lives on, which is why its count can
    // still be read below.
    GameManager::instan.reset();
    rt.log().clear();
    frames(30);
    EXPECT_EQ(logLinesWith("no level manager is registered to complete the level"), 1);  // once, not every frame
    EXPECT_FALSE(GameManager::LevelCompleted);

    cp.onTrigger(crate());
    survival.get<Survival>()->onTrigger(crate());
    // The crate is refused altogether: the goal stays at 0 instead of going to -1, and neither
    // marker climbs.
    EXPECT_EQ(cp.boxesLeft, 0);
    EXPECT_FLOAT_EQ(cp.owner()->position().y, kMarkerY);
    EXPECT_FLOAT_EQ(survival.position().y, kMarkerY);
    EXPECT_EQ(manager->surv, 0);
    EXPECT_EQ(logLinesWith("is not counted, no level manager is registered"), 2);
}

// A panel with room for three icons: the newest crate's icon takes the place
// of the oldest, and the label counts every crate.
TEST_F(MarkerTest, AFullIconPanelDropsItsOldestIconAndItsLabelCountsEveryCrate)
{
    loadLevel();
    GameObject& panel = *rt.instantiate(GameObject("PanelBox"), rt.find("Canvas"));
    GameObject& count = *rt.instantiate(GameObject("Count"), rt.find("Canvas"));
    count.add<Text>();
    GameObject icon("BoxIcon");
    GameObject& holder = addMarker([&](GameObject& o) {
        auto& h = o.add<UiHolder>();
        h.BoxesUI = Handle<GameObject>(&icon);
        h.PanelBox = Handle<GameObject>(&panel);
        h.capacity = 3;
        h.countText = Handle<Text>(count.get<Text>());
    });
    frames(1);
    std::vector<Handle<GameObject>> icons;
    for (int n = 1; n <= 500; ++n) {
        holder.get<UiHolder>()->onTrigger(crate());
        // The newest icon is the panel's last child. A handle turns empty when its object is
        // destroyed, so the list shows afterwards which icons are gone.
        icons.emplace_back(panel.children().back().get());
        frames(1);
        // The panel fills with 1, 2, then 3 icons and stays at 3, since each later crate removes
        // one as it adds one.
        ASSERT_EQ(panel.children().size(), static_cast<std::size_t>(std::min(n, 3))) << n;
    }
    EXPECT_EQ(count.get<Text>()->text, "500");
    // Indices start at 0, so 497 to 499 belong to crates 498 to 500, and 496 to crate 497, the
    // last one pushed out.
    EXPECT_TRUE(icons[499] && icons[498] && icons[497]) << "the newest stay";
    EXPECT_FALSE(icons[496]) << "the oldest went";
}

TEST_F(MarkerTest, EachCrateEnteringTheIconHolderAddsOneIconUnderThePanelAndNoneGoes)
{
    loadLevel();
    GameObject panelOriginal("PanelBox");
    panelOriginal.setPosition({500.0f, 600.0f, 0.0f});
    GameObject& panel = *rt.instantiate(panelOriginal, rt.find("Canvas"));
    GameObject icon("BoxIcon");
    icon.setLocalPosition({0.0f, -10.0f, 0.0f});
    icon.add<Image>().picture = "icon_box.png";
    GameObject& holder = addMarker([&](GameObject& o) {
        auto& h = o.add<UiHolder>();
        // The capacity is left at its default here, and four crates must not push any icon out.
        h.BoxesUI = Handle<GameObject>(&icon);
        h.PanelBox = Handle<GameObject>(&panel);
    });
    frames(1);
    for (std::size_t n = 1; n <= 4; ++n) {
        holder.get<UiHolder>()->onTrigger(crate());
        frames(1);
        ASSERT_EQ(panel.children().size(), n);
    }
    frames(60);
    EXPECT_EQ(panel.children().size(), 4u);
    // The panel stands at 600 and the template's local offset is -10, so the icon keeps that
    // offset under its new parent: 590.
    EXPECT_FLOAT_EQ(panel.children().back()->position().y, 590.0f);  // the template's offset from the panel
    EXPECT_TRUE(panel.children().back()->isVisible());
    EXPECT_FLOAT_EQ(holder.position().y, kMarkerY);  // it counts nothing and never climbs
    EXPECT_EQ(manager->surv, 0);
}

TEST_F(MarkerTest, AnIconHolderWithoutItsTemplateOrPanelWritesALine)
{
    loadLevel();
    // Neither handle is set; a crate must then lead to one log line and not to a crash.
    GameObject& holder = addMarker([](GameObject& o) { o.add<UiHolder>(); });
    frames(1);
    holder.get<UiHolder>()->onTrigger(crate());
    EXPECT_EQ(logLinesWith("BoxesUI or PanelBox is not set"), 1);
}

// Real crates, dropped as in play, fall through a thin band that climbs one
// unit per crate. The band must count each crate once: when it climbs it
// must neither land on the crate that just rested below it nor lose the one
// it is still overlapping.
TEST_F(MarkerTest, CratesDroppedThroughAClimbingBandAreEachCountedExactlyOnce)
{
    loadLevel();
    // The goal is far above the six crates dropped, so the level cannot complete and stop the play
    // midway.
    Checkpoint& cp = addCheckpoint(100);
    frames(1);
    for (int dropped = 1; dropped <= 6; ++dropped) {
        SCOPED_TRACE(dropped);
        tap();  // the new crate hangs at x 0 over the ground's middle
        frames(150);  // fall, land, settle, and the next crate comes
        // Checked after every crate, so a double count and a missed one cannot cancel each other
        // out by the end.
        EXPECT_EQ(manager->surv, dropped);
        EXPECT_EQ(cp.boxesLeft, 100 - dropped);
    }
    EXPECT_EQ(boxes().size(), 7u);  // six stacked, one held
}

}  // namespace
}  // namespace cs::test
