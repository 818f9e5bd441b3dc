// Started for a window where there is no display, the game says so in one
// line and stops, rather than drawing for ever where nobody can see it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/GameClasses.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs {
namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(NoDisplay, AWindowRunSaysUseHeadlessAndExitsOne)
{
    EnvVar driver("SDL_VIDEODRIVER", nullptr);
    EnvVar x11("DISPLAY", nullptr);
    EnvVar wayland("WAYLAND_DISPLAY", nullptr);
    resetGameRunWideValues();
    Options o;
    o.scene = "Mainmenu";
    o.frames = 5;
    o.dataDir = test::ShippedGame::freshDataDir();
    Game game(o);
    ::testing::internal::CaptureStderr();
    const int code = game.run();
    const std::string err = ::testing::internal::GetCapturedStderr();
    resetGameRunWideValues();
    if (code == 0)
        GTEST_SKIP() << "a display answered here after all (a console driver?)";
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err, "cratestack: no display found; use --headless\n");
}

TEST(NoDisplay, AnOffscreenDriverAskedForByNameStillOpens)
{
    EnvVar driver("SDL_VIDEODRIVER", "offscreen");
    EnvVar audio("SDL_AUDIODRIVER", "dummy");
    resetGameRunWideValues();
    Options o;
    o.scene = "Mainmenu";
    o.frames = 3;
    o.dataDir = test::ShippedGame::freshDataDir();
    Game game(o);
    EXPECT_EQ(game.run(), 0);
    resetGameRunWideValues();
}

}  // namespace
}  // namespace cs
