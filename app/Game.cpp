#include "app/Game.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/Autoplay.h"
#include "app/GameClasses.h"
#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "menu/SettingsPanel.h"
#include "platform/adnet/AdNetwork.h"
#include "platform/adnet/AdOverlay.h"
#include "platform/core/Components.h"
#include "platform/data/DataCheck.h"
#include "platform/base/Paths.h"
#include "platform/base/PrefPath.h"
#include "platform/data/SceneCatalog.h"
#include "platform/data/SceneLoader.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlVideo.h"
#include "stacking/BoxScript.h"

namespace cs {

namespace fs = std::filesystem;

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr long kHeadlessDefaultFrames = 600;
constexpr long kAutoplayDefaultFrames = 60L * 60 * 20;  // twenty minutes: the bot stops when the run ends
}  // namespace

Game::Game(Options options) : options_(std::move(options)) {}

Game::~Game() = default;

std::string Game::openStore()
{
    std::string dir = options_.dataDir.empty() ? playerDataDir() : options_.dataDir;
    if (dir.empty())
        return "cannot find a folder for saved progress; use --data-dir DIR";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir))
        return "cannot use '" + dir + "' as the data folder: " + (ec ? ec.message() : "not a folder");
    const std::string path = (fs::path(dir) / "settings.db").string();
    // The store reports its own troubles (a file moved aside, a write that
    // failed and is retried) to the log, and each save as a debug line.
    runtime_.setStore(std::make_unique<SettingsStore>(path, &runtime_.log()));
    return "";
}

std::string Game::setUp()
{
    Log& log = runtime_.log();
    log.setVerbose(options_.verbose);
    if (!options_.logFile.empty() && !log.openFile(options_.logFile))
        return "cannot write the log file '" + options_.logFile + "'";
    runtime_.random().seed(options_.seed);

    dataDir_ = findDataDir();
    if (dataDir_.empty())
        return "cannot find the game's data folder (looked beside the binary, in its share folder and in the source "
               "tree); set CRATESTACK_DATA";
    assetsDir_ = findAssetsDir();
    if (std::string err = openStore(); !err.empty())
        return err;
    SettingsPanel::applyStored(runtime_);  // music and sound as the player left them

    // Our local ad network from data/ads.json; a bad file is one warning and a game without ads.
    ads_ = AdNetwork::fromConfigFile(runtime_, (fs::path(dataDir_) / "ads.json").string());
    if (auto outcome = showResultNamed(options_.adOutcome))
        ads_->setOutcome(*outcome);
    ads_->setViewer(options_.headless ? AdViewer::Scripted : AdViewer::Player);

    registerGameClasses();
    const std::string templates = (fs::path(dataDir_) / "templates.json").string();
    if (std::string err = SceneLoader::loadTemplates(templates, runtime_.templates()); !err.empty())
        return err;
    catalog_ = std::make_unique<SceneCatalog>(dataDir_);
    const SceneCatalog* catalog = catalog_.get();
    Runtime* rt = &runtime_;
    runtime_.setSceneSource(
        [catalog, rt](const std::string& name, LoadedScene& out) -> std::string {
            const std::string* path = catalog->pathOf(name);
            if (path == nullptr)
                return "no scene named \"" + name + "\"";
            return SceneLoader::loadScene(*path, rt->templates(), out);
        },
        catalog_->names());
    if (!runtime_.knowsScene(options_.scene)) {
        std::string known;
        for (const auto& n : catalog_->names())
            known += (known.empty() ? "" : ", ") + n;
        return "--scene: no scene named \"" + options_.scene + "\" (known: " + known + ")";
    }
    return "";
}

int Game::run()
{
    if (options_.checkData) {
        registerGameClasses();
        dataDir_ = findDataDir();
        if (dataDir_.empty()) {
            std::cerr << "cratestack: cannot find the game's data folder\n";
            return 2;
        }
        auto problems = checkData(dataDir_);
        for (const auto& p : problems)
            std::cerr << p << '\n';
        if (problems.empty())
            std::cout << "data in " << dataDir_ << " is good\n";
        return problems.empty() ? 0 : 2;
    }
    if (std::string err = setUp(); !err.empty()) {
        std::cerr << "cratestack: " << err << '\n';
        return 2;
    }
    return options_.headless ? runHeadless() : runWindow();
}

InputSnapshot Game::scriptedInput(long frame)
{
    InputSnapshot in;
    if (std::find(options_.tapFrames.begin(), options_.tapFrames.end(), frame) != options_.tapFrames.end()) {
        in.pressed = true;
        in.released = true;
    }
    for (const auto& key : options_.keys) {
        if (key.frame != frame)
            continue;
        in.back = in.back || key.key == "back";
        in.pauseKey = in.pauseKey || key.key == "pause";
        in.confirm = in.confirm || key.key == "enter";
        in.focusLost = in.focusLost || key.key == "focus-lost";
    }
    for (const auto& press : options_.presses) {
        if (press.frame != frame)
            continue;
        GameObject* o = runtime_.find(press.object);
        Button* button = o ? o->get<Button>() : nullptr;
        if (button == nullptr || !button->isActiveAndEnabled()) {
            runtime_.log().warning("--press: no visible button '" + press.object + "' at frame " +
                                   std::to_string(frame) + " in scene \"" + runtime_.activeSceneName() + "\"");
            continue;
        }
        // A press is a real tap on the button's centre, so it takes the same road as a player's.
        const Vec3 c = o->position();
        in.pressed = true;
        in.released = true;
        in.position = {c.x, c.y};
        in.positionKnown = true;
    }
    return in;
}

bool Game::screenshotDue(long frame, bool lastFrame)
{
    if (options_.screenshot.empty() || screenshotTaken_)
        return false;
    const bool now = options_.screenshotFrame > 0 ? frame == options_.screenshotFrame : lastFrame;
    screenshotTaken_ = now;
    return now;
}

bool Game::maybeScreenshot(long frame, bool lastFrame)
{
    if (!screenshotDue(frame, lastFrame))
        return true;
    std::string error;
    if (!saveScreenshot(runtime_, options_.screenshot, options_.windowWidth, options_.windowHeight, assetsDir_,
                        runtime_.log(), error, {AdOverlay::of(*ads_)})) {
        std::cerr << "cratestack: screenshot failed: " << error << '\n';
        return false;
    }
    return true;
}

int Game::runHeadless()
{
    if (std::string err = runtime_.loadSceneNow(options_.scene); !err.empty()) {
        std::cerr << "cratestack: " << err << '\n';
        return 2;
    }
    const long frames = options_.frames > 0 ? options_.frames
                        : options_.autoplay  ? kAutoplayDefaultFrames
                                             : kHeadlessDefaultFrames;
    std::unique_ptr<Autoplay> bot = options_.autoplay ? std::make_unique<Autoplay>(runtime_) : nullptr;
    bool ok = true;
    for (long f = 1; f <= frames; ++f) {
        InputSnapshot in = scriptedInput(f);
        if (bot && bot->wantsTap())
            in.pressed = in.released = true;
        runtime_.frame(kHeadlessFrame, in);
        if (f == 1)
            stampFirstFrame();
        const bool botDone = bot && bot->doneWatching();
        const bool quit = runtime_.quitRequested();
        ok = maybeScreenshot(f, f == frames || botDone || quit) && ok;
        if (botDone || quit)
            break;
    }
    if (options_.report)
        std::cout << report() << std::endl;
    return ok ? 0 : 1;
}

int Game::runWindow()
{
    SdlVideo video;
    std::string error;
    if (!video.open(options_.windowWidth, options_.windowHeight, options_.fullscreen, assetsDir_, runtime_.log(),
                    error)) {
        std::cerr << "cratestack: cannot open a window: " << error << '\n';
        return 1;
    }
    video.scene().addOverlay(AdOverlay::of(*ads_));  // ads: banner and video over the game
    runtime_.setAudio(std::make_unique<SdlAudio>(assetsDir_, runtime_.log()));
    if (std::string err = runtime_.loadSceneNow(options_.scene); !err.empty()) {
        std::cerr << "cratestack: " << err << '\n';
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool ok = true;
    std::unique_ptr<Autoplay> bot = options_.autoplay ? std::make_unique<Autoplay>(runtime_) : nullptr;
    for (long f = 1; options_.frames < 0 || f <= options_.frames; ++f) {
        InputSnapshot in = video.poll();
        if (in.quit)
            break;
        if (bot && bot->wantsTap())
            in.pressed = in.released = true;
        const auto now = Clock::now();
        // A long stall (window dragged, debugger) must not fling the crates.
        const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        runtime_.frame(dt, in);
        if (runtime_.quitRequested())
            break;  // the player said yes to "Quit?"
        video.present(runtime_);
        if (f == 1)
            stampFirstFrame();
        if (screenshotDue(f, f == options_.frames)) {
            if (!video.saveWindowScreenshot(options_.screenshot, error)) {
                std::cerr << "cratestack: screenshot failed: " << error << '\n';
                ok = false;
            }
        }
    }
    if (options_.report)
        std::cout << report() << std::endl;
    return ok ? 0 : 1;
}

void Game::stampFirstFrame() const
{
    if (!options_.stampFirstFrame)
        return;
    // The steady clock is the system's monotonic one, which the benchmark that
    // started us also reads: the difference is our start-up time.
    using namespace std::chrono;
    const auto us = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    std::cout << "first_frame_us=" << us << std::endl;
}

std::string Game::report()
{
    const char* result = GameManager::gameover ? "gameover" : GameManager::LevelCompleted ? "complete" : "running";
    const GameManager* manager = GameManager::instan.get();
    // Crates of the scene now: every one made, and those that have landed
    // (their landing call has run and they were not lost on the way).
    int crates = 0;
    int landed = 0;
    runtime_.forEachLive([&](GameObject& o) {
        if (const auto* box = o.get<BoxScript>()) {
            ++crates;
            landed += box->ignoresContacts() && box->ignoresTriggers() && !box->isLost() ? 1 : 0;
        }
    });
    std::ostringstream out;
    out << "{\"scene\":\"" << runtime_.activeSceneName() << "\",\"frames\":" << runtime_.frameCount()
        << ",\"result\":\"" << result << "\",\"counted\":" << (manager ? manager->surv : 0)
        << ",\"coins\":" << (manager ? manager->Coins : 0)
        << ",\"total_coins\":" << runtime_.store().getInt(SavedProgress::kTotalCoins) << ",\"crates\":" << crates
        << ",\"landed\":" << landed << "}";
    return out.str();
}

}  // namespace cs
