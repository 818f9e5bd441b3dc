// Walking the buttons with the keyboard and the pad: the order of every
// shipped screen, the arrows by rows, Enter and the pad's A on the focused
// button, what the focus skips, and the ring that the mouse hides.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>

#include "level/GameManager.h"
#include "menu/KeyButton.h"
#include "platform/core/Components.h"
#include "platform/base/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/SdlVideo.h"
#include "stacking/BoxScript.h"
#include "tests/scenarios/Keys.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

namespace fs = std::filesystem;

// Checks keyboard and pad focus at two levels. The shipped screens are opened by small opener
// functions, walked one key per frame, and the path of the focused button is compared with an
// expected list. FocusFixture builds a tiny scene in code instead, where click counters, the list
// of reachable buttons and a pixel of a screenshot can be checked exactly. Both rely on the same
// rule: while the ring is hidden, the first walking key only shows where the focus is, and the
// next one moves it.
bool near(Color a, Color b)
{
    // A channel may differ by up to 11 either way: 120 and 131 are close, 120 and 132 are not.
    // Alpha is not compared.
    auto close = [](int x, int y) { return x - y < 12 && y - x < 12; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

// "Canvas/Settings/Music": the path that Runtime::find takes.
std::string pathOf(const GameObject* o)
{
    std::string path;
    // Climbs to the root, putting each name in front. The root itself has no parent and is left
    // out, so Play under Canvas under the root gives "Canvas/Play". Null gives an empty path.
    for (; o != nullptr && o->parent() != nullptr; o = o->parent())
        path = o->name() + (path.empty() ? "" : "/" + path);
    return path;
}

// Gives an empty path when nothing has the focus, so a comparison with a real path fails instead
// of crashing.
std::string focusedPath(Runtime& rt) { return pathOf(rt.focus().focused() ? rt.focus().focused()->owner() : nullptr); }

// Presses one walking key and says where the focus went.
std::string step(ShippedGame& game, bool InputSnapshot::*key)
{
    // The parameter hides the helper function of the same name, hence the test:: in front.
    game.rt().frame(ShippedGame::kFrame, test::key(key));
    return focusedPath(game.rt());
}

// The screens of the game as a player reaches them, and their buttons in
// reading order. (Continue and the locked levels are not there on a fresh
// save; the rewarded videos are ready after the ad network's delay.)
struct Screen {
    const char* name;
    const char* scene;
    // Gets a game that has just been built and must leave the screen open, with its buttons ready
    // to be walked.
    std::function<void(ShippedGame&)> open;
    std::vector<std::string> order;
};

// Long enough for the rewarded videos to be ready, which puts their buttons into the walk. After
// 30 frames they are not yet, and the disabled-button test below depends on that.
void settle(ShippedGame& game) { game.frames(240); }
std::function<void(ShippedGame&)> pressing(std::string path)
{
    // The path is captured by value because the function is kept in kScreens long after this call
    // has returned.
    return [path](ShippedGame& game) {
        settle(game);
        EXPECT_TRUE(game.press(path)) << path;
        game.frames(1);
    };
}
void paused(ShippedGame& game) { pressing("Canvas/HUD/Pause")(game); }
void pauseSettings(ShippedGame& game)
{
    paused(game);
    EXPECT_TRUE(game.press("Canvas/Pause/SettingsButton"));
}
void quitAsked(ShippedGame& game)
{
    settle(game);
    game.rt().frame(ShippedGame::kFrame, key(&InputSnapshot::back));
}
void lost(ShippedGame& game)
{
    // The level is settled first, so the video button on the end panel can already take the focus.
    settle(game);
    GameManager::instan->GameOver();
    // GameOver needs this wait before its panel can be walked; LevelComplete, in won below, gets
    // by with two frames.
    game.waitForCrashPanel();
    game.frames(2);
}
void won(ShippedGame& game)
{
    settle(game);
    GameManager::instan->LevelComplete();
    game.frames(2);
}

// Each order must be complete as well as sorted: the test presses Tab once for each entry and then
// expects to be back at the first, so an extra button on the screen fails the check for going
// round.
const Screen kScreens[] = {
    {"Menu", "Mainmenu", settle,
     {"Canvas/Play", "Canvas/Shop", "Canvas/LevelsButton", "Canvas/SettingsButton", "Canvas/WatchButton",
      "Canvas/Daily", "Canvas/RewardedVideo"}},
    // On the desktop the menu's settings have no Vibration and no Install.
    {"MenuSettings", "Mainmenu", pressing("Canvas/SettingsButton"),
     {"Canvas/Settings/Music", "Canvas/Settings/Sound", "Canvas/Settings/Motion", "Canvas/Settings/Export",
      "Canvas/Settings/Import", "Canvas/Settings/Done"}},
    {"MenuLevels", "Mainmenu", pressing("Canvas/LevelsButton"), {"Canvas/Levels/Level1", "Canvas/Levels/Close"}},
    {"MenuQuit", "Mainmenu", quitAsked,
     {"Canvas/Quit/Yes", "Canvas/Quit/No"}},
    {"Shop", "Shop", settle,
     {"Canvas/RewardedVideo", "Canvas/Page1/Crate01/Buy", "Canvas/Page1/Crate02/Buy", "Canvas/Page1/Crate03/Buy",
      "Canvas/Page1/Crate04/Buy", "Canvas/Page1/Crate05/Buy", "Canvas/Page1/Crate06/Buy", "Canvas/Down", "Canvas/Back",
      "Canvas/Shop", "Canvas/Play"}},
    {"Pause", "Level1", paused,
     {"Canvas/Pause/Resume", "Canvas/Pause/Restart", "Canvas/Pause/SettingsButton", "Canvas/Pause/Menu"}},
    {"PauseSettings", "Level1", pauseSettings,
     {"Canvas/Settings/Music", "Canvas/Settings/Sound", "Canvas/Settings/Motion", "Canvas/Settings/Done"}},
    {"GameOver", "Level1", lost,
     {"Canvas/GameOver/Replay", "Canvas/GameOver/Next", "Canvas/GameOver/Menu", "Canvas/GameOver/RewardedVideo",
      "Canvas/GameOver/WatchAgain"}},
    {"LevelComplete", "Level1", won,
     {"Canvas/LevelComplete/Next", "Canvas/LevelComplete/Replay", "Canvas/LevelComplete/Menu",
      "Canvas/LevelComplete/RewardedVideo"}},
    {"EndlessOver", "Endless", lost,
     {"Canvas/GameOver/Replay", "Canvas/GameOver/Next", "Canvas/GameOver/Menu", "Canvas/GameOver/RewardedVideo",
      "Canvas/GameOver/Share", "Canvas/GameOver/WatchAgain"}},
    {"BonusOver", "Bonus", lost,
     {"Canvas/GameOver/Replay", "Canvas/GameOver/Next", "Canvas/GameOver/Menu", "Canvas/GameOver/RewardedVideo",
      "Canvas/GameOver/WatchAgain"}},
    {"BonusWon", "Bonus", won,
     {"Canvas/LevelComplete/Next", "Canvas/LevelComplete/Replay", "Canvas/LevelComplete/Menu",
      "Canvas/LevelComplete/RewardedVideo"}},
};

class EveryScreen : public ::testing::TestWithParam<Screen> {};

// Each screen gets its own game, so no focus, ring or save carries over from the screen before.
TEST_P(EveryScreen, TabWalksItsButtonsInReadingOrderAndShiftTabWalksBack)
{
    const Screen& screen = GetParam();
    ShippedGame game(screen.scene);
    screen.open(game);
    game.rt().frame(ShippedGame::kFrame, tapAt({10.0f, 10.0f}));  // a click beside every button hides the ring
    std::vector<std::string> walked;
    walked.push_back(step(game, &InputSnapshot::next));  // the first key shows where the focus starts
    // Starts at 1 because the key that showed the ring already gave the first entry. For the two
    // buttons of MenuLevels that is one key to show and one to move.
    for (std::size_t i = 1; i < screen.order.size(); ++i)
        walked.push_back(step(game, &InputSnapshot::next));
    EXPECT_EQ(walked, screen.order);
    EXPECT_EQ(step(game, &InputSnapshot::next), screen.order.front()) << "Tab goes round";
    // The focus is on the first button again by now, so one step back must land on the last.
    EXPECT_EQ(step(game, &InputSnapshot::previous), screen.order.back()) << "Shift+Tab goes round the other way";
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Shipped, EveryScreen, ::testing::ValuesIn(kScreens),
                         [](const auto& screenInfo) { return std::string(screenInfo.param.name); });

TEST(MenuFocus, TheArrowsGoByRowsToTheNearestButtonAndRound)
{
    ShippedGame game("Mainmenu");
    settle(game);
    struct Step {
        bool InputSnapshot::*key;
        const char* to;
    };
    // One continuous walk: each step starts where the one before it ended, so a row cannot be
    // moved or removed alone. Right from WatchButton gives Daily only because the step before went
    // left to WatchButton.
    const Step steps[] = {
        {&InputSnapshot::down, "Canvas/Play"},  // the ring shows where the focus starts
        {&InputSnapshot::down, "Canvas/LevelsButton"},  // the row below, nearest in x
        {&InputSnapshot::right, "Canvas/SettingsButton"},
        {&InputSnapshot::down, "Canvas/Daily"},
        {&InputSnapshot::left, "Canvas/WatchButton"},
        {&InputSnapshot::right, "Canvas/Daily"},
        {&InputSnapshot::down, "Canvas/RewardedVideo"},
        {&InputSnapshot::down, "Canvas/Play"},  // round from the bottom row
        {&InputSnapshot::up, "Canvas/RewardedVideo"},
        {&InputSnapshot::up, "Canvas/WatchButton"},  // Watch and Daily are as near: the first of the row
        {&InputSnapshot::up, "Canvas/Shop"},
        {&InputSnapshot::right, "Canvas/LevelsButton"},
        {&InputSnapshot::left, "Canvas/Shop"},
        {&InputSnapshot::left, "Canvas/Play"},  // left runs on into the row above
    };
    // A wrong step does not stop the loop, and the steps after it then start from the wrong
    // button. Read the first failure first.
    for (const Step& s : steps)
        EXPECT_EQ(step(game, s.key), s.to);
}

TEST(MenuFocus, EnterPressesTheFocusedButtonAndThePanelItOpensTakesTheFocus)
{
    ShippedGame game("Mainmenu");
    settle(game);
    // The first Down shows the ring on Play, the second moves it to LevelsButton, which Enter then
    // presses.
    step(game, &InputSnapshot::down);
    step(game, &InputSnapshot::down);
    game.rt().frame(ShippedGame::kFrame, key(&InputSnapshot::confirm));
    ASSERT_TRUE(game.rt().find("Canvas/Levels")->isVisible()) << "Enter pressed Levels";
    // The panel is visible at once, but the focus is checked one frame later, when it has had a
    // frame to move in.
    game.frames(1);
    EXPECT_EQ(focusedPath(game.rt()), "Canvas/Levels/Level1") << "the menu under the panel is out of reach";
    game.rt().frame(ShippedGame::kFrame, key(&InputSnapshot::back));
    // Shop is second in the menu's order: the focus had returned to Play and the ring was still
    // on, so this key moves on at once.
    EXPECT_EQ(step(game, &InputSnapshot::next), "Canvas/Shop") << "back on the menu from its first button";
    game.rt().frame(ShippedGame::kFrame, key(&InputSnapshot::padA));
    EXPECT_EQ(game.rt().activeSceneName(), "Shop") << "the pad's A presses too";
}

TEST(MenuFocus, ADisabledButtonIsSkippedAndTheFocusLeavesOneThatBecomesDisabled)
{
    ShippedGame game("Mainmenu");
    // Too few frames for the video to be ready, so its button, the last in the order, starts out
    // disabled.
    game.frames(30);
    EXPECT_FALSE(game.rt().find("Canvas/RewardedVideo")->get<Button>()->interactable) << "no video is ready yet";
    // This key only shows the start. The next one goes back from Play, past the disabled
    // RewardedVideo, to Daily.
    EXPECT_EQ(step(game, &InputSnapshot::previous), "Canvas/Play");
    EXPECT_EQ(step(game, &InputSnapshot::previous), "Canvas/Daily") << "round past the unready video";
    // Disables the button that has the focus. One frame later the focus is on the first button,
    // and a step back now passes two disabled buttons to reach WatchButton.
    game.rt().find("Canvas/Daily")->get<Button>()->interactable = false;
    game.frames(1);
    EXPECT_EQ(focusedPath(game.rt()), "Canvas/Play");
    EXPECT_EQ(step(game, &InputSnapshot::previous), "Canvas/WatchButton");
}

TEST(MenuFocus, DuringPlayEnterAndThePadsADropTheCrateNotPauseIt)
{
    ShippedGame game("Level1");
    game.frames(30);
    game.rt().frame(ShippedGame::kFrame, key(&InputSnapshot::confirm));
    game.rt().frame(ShippedGame::kFrame, key(&InputSnapshot::down));
    EXPECT_EQ(game.rt().focus().focused(), nullptr) << "the pause button has P and Start, not the focus";
    BoxScript* held = nullptr;
    // The pointer is kept so that this very crate can be asked after the drop whether it still
    // hangs.
    game.rt().forEachLive([&](GameObject& o) {
        if (auto* box = o.get<BoxScript>(); box && box->isHeld())
            held = box;
    });
    ASSERT_NE(held, nullptr);
    // The mouse rests on the pause button: A is a tap with no place, not a click there.
    game.rt().frame(ShippedGame::kFrame, tapAt({600.0f, 900.0f}));
    InputSnapshot a = key(&InputSnapshot::padA);
    // A known position over the pause button makes this strict: if A counted as a click there, the
    // game would be paused at the end.
    a.position = {494.0f, 108.0f};
    a.positionKnown = true;
    game.rt().frame(ShippedGame::kFrame, a);
    EXPECT_FALSE(held->isHeld()) << "A dropped the crate";
    EXPECT_FALSE(game.rt().paused());
}

TEST(MenuFocus, TheEndPanelShowsTheRingToWhoeverDroppedWithKeysAndNotWithTheMouse)
{
    struct Case {
        const char* how;
        InputSnapshot drop;
        bool ring;
    };
    // Space and a click both come in as taps. What differs is the position: tap() has none and
    // tapAt() has one, and only the one with a position leaves the ring off.
    const Case cases[] = {{"Space", tap(), true},
                          {"the pad's A", key(&InputSnapshot::padA), true},
                          {"a click", tapAt({270.0f, 600.0f}), false}};
    for (const Case& c : cases) {
        // A new game for each case, or a ring shown by one case could still be on in the next.
        ShippedGame game("Level1");
        game.frames(30);
        game.rt().frame(ShippedGame::kFrame, c.drop);
        // Ends the run directly, so the result does not hang on where the dropped crate lands.
        GameManager::instan->GameOver();
        game.waitForCrashPanel();
        game.frames(2);
        const Button* replay = game.rt().find("Canvas/GameOver/Replay")->get<Button>();
        EXPECT_EQ(game.rt().focus().ringOn(), c.ring ? replay : nullptr) << c.how;
    }
}

// A screen built in code: two buttons in a row with click counters, one
// that Enter also reaches through a KeyButton, as the end panels have.
class FocusFixture : public ::testing::Test {
protected:
    FocusFixture()
    {
        rt.log().setEcho(false);
        auto root = std::make_unique<GameObject>("Scene");
        // A plain known background, so the pixel beside the button is either sky or ring.
        root->addChild("Camera").add<Camera>().background = kSky;
        for (int i = 0; i < 2; ++i) {
            GameObject& o = root->addChild(i == 0 ? "Left" : "Right");
            // Centres at x 170 and 370 with the same y, so the two form one row, Left first.
            o.setPosition({170.0f + 200.0f * static_cast<float>(i), 480.0f, 0.0f});
            Button& b = o.add<Button>();
            b.picture = "";
            b.color = kButton;
            b.addClickHandler([this, i] { ++clicks[i]; });
            buttons[i] = &b;
        }
        // Gives Enter a second way to press Left, beside the focus, so a double press would show
        // in clicks[0].
        root->addChild("Keys").add<KeyButton>().button = Handle<Button>(buttons[0]);
        // A panel, closed: a dimmer over the whole screen with one button on it.
        GameObject& panel = root->addChild("Panel");
        GameObject& dim = panel.addChild("Dim");
        dim.setPosition({270.0f, 480.0f, 0.0f});
        // Centred at (270, 480), this covers x 0 to 540 and y 0 to 960, the whole canvas. It gets
        // no click handler on purpose: it covers the others but must not take the focus itself.
        dim.add<Button>().size = {540.0f, 960.0f};
        GameObject& onPanel = panel.addChild("OnPanel");
        onPanel.setPosition({270.0f, 700.0f, 0.0f});
        // The handler does nothing, but having one is what sets this button apart from the dimmer.
        onPanel.add<Button>().addClickHandler([] {});
        panel.setActive(false);
        panel_ = &panel;
        // The runtime owns the scene from here on. The raw pointers kept in buttons and panel_
        // point into it and are good only as long as this scene lives.
        rt.adoptScene("Fixture", std::move(root));
        rt.frame(kFrame);
    }
    void frame(const InputSnapshot& in) { rt.frame(kFrame, in); }
    // The colour just outside the left button's edge, where the ring goes.
    Color besideLeftButton()
    {
        // The process id keeps test processes that run side by side from writing the same file.
        const fs::path png = fs::temp_directory_path() / ("cratestack-focus-" + std::to_string(::getpid()) + ".png");
        std::string error;
        EXPECT_TRUE(saveScreenshot(rt, png.string(), kCanvasWidth, kCanvasHeight, findAssetsDir(), rt.log(), error))
            << error;
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        EXPECT_NE(loaded, nullptr) << IMG_GetError();
        // Whatever format the file loads as, this puts the bytes in the order red, green, blue,
        // alpha, which the reads below count on.
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        fs::remove(png);
        // Left button: x 70..270; the ring's white is 3 to 7 pixels outside.
        const auto* p = static_cast<const std::uint8_t*>(shot->pixels) + 480 * shot->pitch + (70 - 5) * 4;
        // Reads x 65, y 480: 480 rows of pitch bytes, then 65 * 4 = 260 bytes. The pitch is used
        // because a row may be padded. The colour is copied out before the surface is freed.
        const Color c{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(shot);
        return c;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr Color kSky{120, 190, 235, 255};
    static constexpr Color kButton{200, 60, 60, 255};
    Runtime rt;
    Button* buttons[2] = {nullptr, nullptr};
    int clicks[2] = {0, 0};
    GameObject* panel_ = nullptr;
};

TEST_F(FocusFixture, EnterPressesTheFocusedButtonOnceEvenWhereAKeyButtonAlsoWantsIt)
{
    frame(key(&InputSnapshot::confirm));
    EXPECT_EQ(clicks[0], 1) << "one press, not the focus's and the KeyButton's";
    // One key is enough to reach Right, because the Enter before it has already turned the ring
    // on.
    frame(key(&InputSnapshot::next));
    frame(key(&InputSnapshot::confirm));
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[1], 1) << "the focused one, not the KeyButton's";
}

TEST_F(FocusFixture, ACoveredOrActionlessButtonIsNotReached)
{
    // With the panel closed, Left and Right are the two. Opening it puts four buttons on the
    // screen, of which one can be reached.
    EXPECT_EQ(ButtonFocus::reachable(rt).size(), 2u);
    panel_->setActive(true);
    rt.frame(kFrame);
    const std::vector<Button*> reachable = ButtonFocus::reachable(rt);
    ASSERT_EQ(reachable.size(), 1u) << "the dimmer has nothing to do, the two under it are covered";
    EXPECT_EQ(reachable[0]->owner()->name(), "OnPanel");
}

TEST_F(FocusFixture, TheRingShowsForKeysHidesForTheMouseAndIsDrawn)
{
    EXPECT_EQ(rt.focus().ringOn(), nullptr) << "no ring before any key";
    EXPECT_TRUE(near(besideLeftButton(), kSky));
    // Right is pressed, yet the focus is on the left button: with the ring hidden the key shows
    // and does not move.
    frame(key(&InputSnapshot::right));
    EXPECT_EQ(rt.focus().ringOn(), buttons[0]) << "the first key shows where the focus is";
    EXPECT_TRUE(near(besideLeftButton(), Color{255, 255, 255, 255}));
    // Hits neither button: the single click counted at the end is the pad's.
    frame(tapAt({270.0f, 900.0f}));
    EXPECT_EQ(rt.focus().ringOn(), nullptr) << "a click hides it";
    EXPECT_EQ(rt.focus().focused(), buttons[0]) << "and keeps the place";
    frame(key(&InputSnapshot::padA));
    EXPECT_EQ(rt.focus().ringOn(), buttons[0]) << "the pad shows it again";
    EXPECT_EQ(clicks[0], 1);
}

}  // namespace
}  // namespace cs::test
