// Share at the end of a daily or endless run: a text that gives nothing of
// the tower away, and the run's replay code; on a desktop both also go to a
// file in the data folder, which plays back as it is.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Game.h"
#include "app/GameClasses.h"
#include "app/ReplayCode.h"
#include "progress/ShareRun.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs {
namespace {

TEST(ShareRun, TheStarsShowTheShareOfPerfectDrops)
{
    struct Case {
        int height, perfects;
        int filled;
    } cases[] = {
        {0, 0, 0}, {10, 0, 0}, {10, 10, 10}, {20, 5, 3},  // 2.5 rounds up
        {42, 17, 4}, {3, 1, 3}, {1000, 999, 10}, {5, 9, 10},  // more perfects than crates: at most full
        {-2, 1, 0},
    };
    for (const Case& c : cases) {
        const std::string row = ShareRun::starRow(c.height, c.perfects);
        int filled = 0;
        int empty = 0;
        for (std::size_t at = 0; (at = row.find("\u2605", at)) != std::string::npos; at += 3)
            ++filled;
        for (std::size_t at = 0; (at = row.find("\u2606", at)) != std::string::npos; at += 3)
            ++empty;
        EXPECT_EQ(filled, c.filled) << c.height << " crates, " << c.perfects << " perfects: " << row;
        EXPECT_EQ(filled + empty, ShareRun::kStars) << row;
    }
    EXPECT_EQ(ShareRun::shareText("Daily", "2026-12-25", 42, 1),
              "Crate Stack \u00b7 Daily 2026-12-25\nHeight 42 \u00b7 1 perfect\n" + ShareRun::starRow(42, 1));
}

TEST(ShareRun, APastedTextOrAPageLinkGivesItsCode)
{
    const std::string code = "CS1.abc-DEF_123";
    const std::string cases[][2] = {
        {code, code},
        {"Crate Stack \u00b7 Daily 2026-12-25\nHeight 4 \u00b7 0 perfects\n\u2606\u2606\n" + code + "\n", code},
        {"https://example.org/crate/?watch=" + code + "&x=1", code},
        {"look: https://example.org/?watch=" + code, code},
        {"  " + code + "  ", code},
        {"ZCS1.nope", "ZCS1.nope"},  // no code here: read() says what the text is
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplayCode::codeIn(c[0]), c[1]) << c[0];
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int runGame(const Options& o, std::string& out)
{
    resetGameRunWideValues();
    Game game(o);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = game.run();
    out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    resetGameRunWideValues();
    EXPECT_EQ(code, 0) << err;
    return code;
}

// A daily tower that crashes at its third crate; Share on its end panel.
TEST(ShareRun, ASharedDailyRunIsSavedAsTextAndCodeThatPlaysBackToItsEnd)
{
    const std::string dir = test::ShippedGame::freshDataDir();
    Options o;
    o.scene = "Daily";
    o.date = "2026-12-25";
    o.headless = true;
    o.report = true;
    o.dataDir = dir;
    o.tapFrames = {60, 100, 140, 175, 200, 230, 260};
    o.presses = {{700, "Canvas/GameOver/Share"}};
    o.frames = 720;
    std::string played;
    runGame(o, played);
    ASSERT_NE(played.find("\"result\":\"gameover\""), std::string::npos) << played;
    const std::size_t counted = played.find("\"counted\":");
    const std::string height = played.substr(counted + 10, played.find(',', counted) - counted - 10);

    const std::string file = dir + "/" + ShareRun::fileName("Daily", "2026-12-25");
    const std::string shared = fileText(file);
    EXPECT_EQ(shared.rfind("Crate Stack \u00b7 Daily 2026-12-25\nHeight " + height + " \u00b7 ", 0), 0u) << shared;
    EXPECT_NE(shared.find("\nCS2."), std::string::npos) << shared;

    // Watched from the file as it is: the run to the moment it was shared,
    // ending as it did there (a watch that ends otherwise exits 1).
    Options watch;
    watch.watch = "@" + file;
    watch.headless = true;
    watch.report = true;
    std::string watched;
    runGame(watch, watched);
    EXPECT_NE(watched.find("\"frames\":700,\"result\":\"gameover\",\"counted\":" + height + ","), std::string::npos)
        << watched;

    // The menu's Watch, with nothing on the clipboard (no display here):
    // the newest shared run of the data folder plays.
    resetGameRunWideValues();
    Options menu;
    menu.headless = true;
    menu.dataDir = dir;
    menu.presses = {{10, "Canvas/WatchButton"}};
    menu.frames = 100;
    Game game(menu);
    ASSERT_EQ(game.setUp(), "");
    ASSERT_EQ(game.start(), 0);
    game.runtime().log().setEcho(false);
    for (int f = 0; f < 12; ++f)
        game.frame();
    EXPECT_EQ(game.runtime().activeSceneName(), "Daily");
    EXPECT_FALSE(game.runtime().find("Canvas/Watch") != nullptr && game.runtime().find("Canvas/Watch")->isVisible());
    // Its Share, pressed where it was recorded, is pressed again at its end,
    // but shares nothing from the watcher's game.
    for (int f = 0; f < 2000 && game.lastWatchEnd() == Game::WatchEnd::NotYet; ++f)
        game.frame();
    EXPECT_EQ(game.lastWatchEnd(), Game::WatchEnd::AsRecorded);
    // The strip's clock stops at the code's length while its last picture is held.
    for (int f = 0; f < 30; ++f)
        game.frame();
    const std::string strip = game.watchLine();
    const std::size_t slash = strip.find(" / ");
    ASSERT_NE(slash, std::string::npos) << strip;
    const std::string shown = strip.substr(strip.rfind(' ', slash - 1) + 1, slash - strip.rfind(' ', slash - 1) - 1);
    EXPECT_EQ(strip.substr(slash + 3, shown.size()), shown) << strip;
    const std::string message = game.runtime().find("Canvas/Share/Message")->get<Text>()->text;
    EXPECT_NE(message.find("Not shared: this is a replay"), std::string::npos) << message;
    resetGameRunWideValues();
}

}  // namespace
}  // namespace cs
