#include "app/Game.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <iostream>
#include <sstream>

#include "app/AdOverlay.h"
#include "app/Autoplay.h"
#include "app/GameClasses.h"
#include "app/Replay.h"
#include "app/ReplayCode.h"
#include "app/ReplayRecorder.h"
#include "app/SaveFolder.h"
#include "app/SaveNotice.h"
#include "app/WatchBanner.h"
#include "app/StopSignals.h"
#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "level/Vibration.h"
#include "menu/SettingsPanel.h"
#include "platform/adnet/AdNetwork.h"
#include "platform/base/HostPage.h"
#include "platform/base/Paths.h"
#include "platform/base/PrefPath.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Components.h"
#include "platform/core/SceneAssets.h"
#include "platform/data/AdConfigLoader.h"
#include "platform/data/DataCheck.h"
#include "platform/data/SceneCatalog.h"
#include "platform/data/SceneLoader.h"
#include "platform/sdl/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "progress/LevelStars.h"
#include "platform/store/FolderLock.h"
#include "level/DailyTower.h"
#include "platform/store/HostStorage.h"
#include "stacking/BoxScript.h"
#include "stacking/PerfectDrops.h"

namespace cs {

namespace fs = std::filesystem;

namespace {
constexpr const char* kMenuScene = "Mainmenu";
constexpr long kHeadlessDefaultFrames = 600;
constexpr long kAutoplayDefaultFrames = 60L * 60 * 20;  // twenty minutes: the bot stops when the run ends

// Whether --tap-at or --press still has something to do after this frame.
bool scriptGoesOnAfter(const Options& options, long frame)
{
    for (long tap : options.tapFrames)
        if (tap > frame)
            return true;
    for (const auto& press : options.presses)
        if (press.frame > frame)
            return true;
    return false;
}

}  // namespace

Game::Game(Options options)
    : options_(std::move(options)),
      watch_(
          runtime_, frame_, [this](const InputSnapshot& in, float seconds) { recordRunFrame(in, seconds); },
          [this](long frames) { return reportWith(frames); })
{
}

// The perfect-drop listener is process-wide and points into this game's runtime.
Game::~Game()
{
    PerfectDrops::setPerfectListener({});
}

void Game::takeRunFrom(const Replay& run)
{
    options_.scene = run.scene;
    options_.seed = run.seed;
    options_.seedGiven = true;
    options_.frames = run.frames;
    options_.adOutcome = run.adOutcome;
    options_.date = run.date;
}

std::string Game::loadReplay()
{
    replay_ = std::make_unique<Replay>();
    if (std::string err = Replay::read(options_.replay, *replay_); !err.empty())
        return err;
    takeRunFrom(*replay_);
    options_.headless = true;
    return "";
}

std::string Game::loadWatch()
{
    std::string code = options_.watch;
    if (!code.empty() && code[0] == '@') {
        const std::string path = code.substr(1);
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return path + ": cannot be read";
        std::ostringstream text;
        text << file.rdbuf();
        code = text.str();
    }
    replay_ = std::make_unique<Replay>();
    std::string recordedReport;
    if (std::string err = ReplayCode::read(ReplayCode::codeIn(code), *replay_, recordedReport); !err.empty())
        return err;
    watch_.watchGiven(*replay_, std::move(recordedReport));
    takeRunFrom(*replay_);
    return "";
}

void Game::startRun(const std::string& scene)
{
    ++scenesStarted_;
    // A later scene starts from a seed of its own, so that its run can be
    // played again without the scenes before it: the daily tower's from its
    // day, any other drawn from the generator.
    if (nextSeedGiven_) {
        nextSeedGiven_ = false;
        runSeed_ = replay_->seed;
        runtime_.random().seed(runSeed_);
    } else if (scenesStarted_ > 1) {
        runSeed_ = scene == DailyTower::kScene
                       ? DailyTower::seedOf(DailyTower::day)
                       : static_cast<unsigned long long>(runtime_.random().range(0, std::numeric_limits<int>::max()));
        runtime_.random().seed(runSeed_);
    }
    run_ = Replay{};
    run_.scene = scene;
    run_.seed = runSeed_;
    run_.date = scene == DailyTower::kScene ? DailyTower::day : "";
    run_.playerWatchesAds = replay_ ? replay_->playerWatchesAds : !options_.headless;
    run_.adOutcome = options_.adOutcome;
    // The best run's ghost is only drawn: a code needs none of its hundreds of entries.
    for (auto& entry : runtime_.store().entries())
        if (entry.first.rfind(SavedProgress::kGhostPrefix, 0) != 0)
            run_.saved.push_back(std::move(entry));
    runStartFrame_ = frame_;
}

void Game::recordRunFrame(const InputSnapshot& in, float seconds)
{
    const long f = frame_ - runStartFrame_;
    if (Replay::worthRecording(in))
        run_.inputs[f] = in;
    if (seconds != Replay::kUsualFrameSeconds)
        run_.frameSeconds[f] = seconds;
}

Replay Game::currentRun() const
{
    Replay run = run_;
    run.frames = frame_ - runStartFrame_;
    return run;
}

std::string Game::runCode(long opensAt)
{
    Replay run = currentRun();
    run.opensAt = opensAt >= 0 && opensAt < run.frames ? opensAt : -1;
    return ReplayCode::make(run, reportWith(run.frames));
}

std::string Game::startRecording()
{
    std::string error;
    recorder_ = ReplayRecorder::open(options_.record, options_.scene, options_.seed, DailyTower::day, !options_.headless,
                                     options_.adOutcome, runtime_.store().entries(), error);
    return recorder_ ? "" : "--record: " + error;
}

std::string Game::openStore()
{
    if (replay_) {
        // A replay starts from the progress the recorded run started from,
        // in memory: the player's own save is neither read nor changed.
        runtime_.setStore(std::make_unique<SettingsStore>("", &runtime_.log()));
        if (!replay_->saved.empty())
            runtime_.store().setInts(replay_->saved);
        return "";
    }
    const std::string dir = saveFolder();
    if (dir.empty())
        return "cannot find a folder for saved progress; use --data-dir DIR";
    if (std::string why = SaveFolder::make(dir); !why.empty())
        return why;
    if (std::string why = SaveFolder::notAPlainFile(dir); !why.empty())
        return why;
    folderLock_ = std::make_unique<FolderLock>(dir);
    if (folderLock_->state() == FolderLock::State::Busy) {
        folderInUse_ = dir;
        return "another Crate Stack is using the data folder '" + dir +
               "'; close it first, or give this one another --data-dir";
    }
    if (folderLock_->state() == FolderLock::State::Refused) {
        lockRefused_ = true;
        return folderLock_->error() + "; without it two games could lose each other's coins, so this one does not start";
    }
    if (folderLock_->state() == FolderLock::State::Unavailable)
        runtime_.log().warning(folderLock_->error() + "; going on without it (saving will likely fail too)");
    // The store reports its own troubles (a file moved aside, a write that
    // failed and is retried) to the log, and each save as a debug line.
    runtime_.setStore(std::make_unique<SettingsStore>(SaveFolder::databaseIn(dir), &runtime_.log()));
    return "";
}

namespace {

// Whether `a` and `b` name one file, either of them there yet or not.
bool sameFile(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec))
        return true;
    const fs::path left = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path right = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && left == right;
}

}  // namespace

// An output flag (--log, --record, --screenshot) must never write over the
// player's save, its log, index or lock, or the replay being played: the next
// start would find a PNG where the coins were.
std::string Game::refuseOutputsOntoInputs()
{
    const std::vector<std::pair<const char*, std::string>> outputs = {
        {"--log", options_.logFile}, {"--record", options_.record}, {"--screenshot", options_.screenshot}};
    if (std::all_of(outputs.begin(), outputs.end(), [](const auto& output) { return output.second.empty(); }))
        return "";
    std::vector<std::pair<fs::path, std::string>> inputs;
    if (const std::string folder = saveFolder(); !folder.empty())
        for (const std::string& file : SaveFolder::filesIn(folder))
            inputs.emplace_back(file, "a file of the saved progress");
    if (!options_.replay.empty())
        inputs.emplace_back(options_.replay, "the replay being played");
    for (const auto& [flag, output] : outputs)
        for (const auto& [input, what] : inputs)
            if (!output.empty() && sameFile(output, input))
                return std::string(flag) + ": '" + output + "' is " + what + " ('" + input.string() +
                       "'); give another file";
    return "";
}

std::string Game::saveFolder()
{
    if (saveFolder_.empty())
        saveFolder_ = options_.dataDir.empty() ? playerDataDir() : options_.dataDir;
    return saveFolder_;
}

std::string Game::setUp()
{
    if (std::string err = refuseOutputsOntoInputs(); !err.empty())
        return err;
    Log& log = runtime_.log();
    log.setVerbose(options_.verbose);
    if (!options_.logFile.empty() && !log.openFile(options_.logFile))
        return "cannot write the log file '" + options_.logFile + "'";
    if (!options_.replay.empty())
        if (std::string err = loadReplay(); !err.empty())
            return "--replay: " + err;
    if (!options_.watch.empty())
        if (std::string err = loadWatch(); !err.empty())
            return "--watch: " + err;
    DailyTower::day = options_.date.empty() ? DailyTower::todayUtc() : options_.date;
    // The daily tower's seed is its day's; a replay brings the seed it had.
    if (options_.scene == DailyTower::kScene && !replay_)
        options_.seed = DailyTower::seedOf(DailyTower::day);
    runSeed_ = options_.seed;
    runtime_.random().seed(options_.seed);
    runtime_.setSceneStartHook([this](const std::string& scene) { startRun(scene); });
    // A run played back is not the player's own to share: the Share and Save
    // pressed where it was recorded hand nothing to the clipboard or the share sheet.
    runtime_.setRunCodeSource([this](long opensAt) { return replay_ ? std::string() : runCode(opensAt); });
    runtime_.setCodeWatcher([this](const std::string& text) { return askToWatch(text); });

    dataDir_ = findDataDir();
    if (dataDir_.empty())
        return "cannot find the game's data folder (looked beside the binary, in its share folder and in the source "
               "tree); set CRATESTACK_DATA";
    assetsDir_ = findAssetsDir();
    // With --verbose: which copy of the game's files this run uses.
    log.debug("data from " + dataDir_);
    log.debug("assets from " + (assetsDir_.empty() ? std::string("nowhere (set CRATESTACK_ASSETS)") : assetsDir_));
    if (std::string err = openStore(); !err.empty())
        return err;
    // Music, sound and motion as the player left them.
    SettingsPanel::applyStored(runtime_, options_.systemPrefersReducedMotion);
    // A perfect drop buzzes a phone longer than a plain landing.
    PerfectDrops::setPerfectListener([rt = &runtime_](int) { Vibration::perfect(rt->store()); });

    openAdNetwork();
    registerGameClasses();
    if (const auto& clashes = ClassRegistry::instance().problems(); !clashes.empty())
        return clashes.front();
    return loadScenes();
}

void Game::openAdNetwork()
{
    // Our local ad network from data/ads.json; a bad file is one warning and a game without ads.
    ads_ = AdConfigLoader::openNetwork(runtime_, (fs::path(dataDir_) / "ads.json").string());
    if (auto outcome = showResultNamed(options_.adOutcome))
        ads_->setOutcome(*outcome);
    // Whoever watched the recorded run's videos watches them again.
    const bool playerWatches = replay_ ? replay_->playerWatchesAds : !options_.headless;
    ads_->setViewer(playerWatches ? AdViewer::Player : AdViewer::Scripted);
}

std::string Game::loadScenes()
{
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
        const std::string from = !options_.watch.empty() ? std::string("--watch: the code's scene")
                                 : replay_                ? "--replay: " + options_.replay + ": scene"
                                                          : std::string("--scene");
        return from + ": no scene named \"" + options_.scene + "\" (known: " + known + ")";
    }
    return "";
}

int Game::run()
{
    if (options_.checkData)
        return checkDataAndReport();
    if (std::string err = setUp(); !err.empty()) {
        std::cerr << "cratestack: " << err << '\n';
        if (lockRefused_)
            return 1;
        if (folderInUse_.empty())
            return 2;
        if (!options_.headless)
            showFolderInUse();
        return 1;
    }
    if (int code = start(); code != 0)
        return code;
    while (frame()) {
    }
    const int code = finish();
    return stoppedBy() != 0 ? 128 + stoppedBy() : code;
}

int Game::checkDataAndReport()
{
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
        if (bool InputSnapshot::*flag = keyNamed(key.key))
            in.*flag = true;
    }
    for (const auto& press : options_.presses) {
        if (press.frame != frame)
            continue;
        GameObject* o = runtime_.find(press.object);
        Button* button = o ? o->get<Button>() : nullptr;
        // A name that is no button of the scene is a bad value, as a bad
        // flag is; a button that is only hidden at that frame is the script's timing.
        if (button == nullptr) {
            badPress_ = "--press: no button '" + press.object + "' in scene \"" + runtime_.activeSceneName() +
                        "\" at frame " + std::to_string(frame);
            continue;
        }
        if (!button->isActiveAndEnabled()) {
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

std::unique_ptr<Backend> Game::openBackend(const SceneAssets& firstScene)
{
    if (options_.headless) {
        // --tap-at and --press are the headless player, or the recorded input of a replay.
        auto headless = std::make_unique<HeadlessBackend>(
            [this] { return replay_ && !watch_.fromMenu() ? replay_->inputAt(frame_) : scriptedInput(frame_); },
                                                          options_.windowWidth, options_.windowHeight, assetsDir_);
        headless->addOverlay(AdOverlay::of(*ads_));  // ads: banner and video in screenshots
        if (!options_.watch.empty())
            headless->addOverlay(WatchBanner::of(watch_.strip()));
        return headless;
    }
    auto window = std::make_unique<SdlBackend>(assetsDir_, runtime_.log());
    std::string error;
    if (!window->open(options_.windowWidth, options_.windowHeight, options_.fullscreen, error, firstScene)) {
        if (error == SdlVideo::kNoDisplay)
            std::cerr << "cratestack: " << SdlVideo::kNoDisplay << "; use --headless\n";
        else
            std::cerr << "cratestack: cannot open a window: " << error << '\n';
        return nullptr;
    }
    window->addOverlay(AdOverlay::of(*ads_));  // ads: banner and video over the game
    window->addOverlay(SaveNotice::whileNotSaving(runtime_));
    window->addOverlay(WatchBanner::of(watch_.strip()));
    return window;
}

int Game::start()
{
    // Read before the window opens, so that it can get the scene's pictures
    // and sounds ready while it opens; a broken scene is reported below, in
    // its turn.
    LoadedScene first;
    const std::string firstError = runtime_.readScene(options_.scene, first);
    backend_ = openBackend(SceneAssets::of(first.objects.get()));
    if (!backend_)
        return 1;
    runtime_.setAudio(backend_->makeAudio());
    if (!HostPage::allFilesHere())
        waitForFiles();
    if (!options_.record.empty()) {
        if (std::string err = startRecording(); !err.empty()) {
            std::cerr << "cratestack: " << err << '\n';
            return 2;
        }
    }
    if (!firstError.empty()) {
        std::cerr << "cratestack: " << firstError << '\n';
        return 2;
    }
    runtime_.adoptScene(options_.scene, std::move(first));
    if (options_.frames > 0)
        lastFrame_ = options_.frames;
    else if (options_.headless)
        lastFrame_ = options_.autoplay ? kAutoplayDefaultFrames : kHeadlessDefaultFrames;
    bot_ = options_.autoplay ? std::make_unique<Autoplay>(runtime_) : nullptr;
    // --watch in a window; headless, a code plays straight through to its report.
    if (replay_ && !options_.watch.empty() && !options_.headless)
        watch_.begin();
    if (options_.headless)
        stopSignals_ = std::make_unique<StopSignals>();
    return 0;
}

bool Game::frame()
{
    assert(backend_ && "Game::frame() runs only after start() has returned 0");
    ++frame_;
    InputSnapshot in = backend_->poll();
    if (in.quit)
        return false;
    if (filesArriving_)
        checkFilesArrived();
    if (watch_.pending() && sceneMayStart(watch_.pending()->scene))
        beginWatch();
    if (replay_ && (!options_.headless || watch_.fromMenu()))
        return watchFrame(in);
    if (bot_ && bot_->wantsTap())
        in.pressed = in.released = true;
    float seconds = backend_->frameSeconds();
    if (replay_)
        seconds = replay_->secondsAt(frame_);
    if (recorder_)
        recorder_->frame(frame_, in, seconds);
    recordRunFrame(in, seconds);
    runtime_.frame(seconds, in);
    backend_->present(runtime_);
    if (frame_ == 1)
        stampFirstFrame();
    // A headless run ends once the bot has watched its run end, unless
    // --frames said how long it is, and not before the script has pressed what
    // it asked for and no ad is up; a window stays open for whoever is watching.
    const bool botDone = options_.headless && bot_ && options_.frames <= 0 && bot_->doneWatching() &&
                         !scriptGoesOnAfter(options_, frame_) && !(ads_ && ads_->videoShowing());
    // The player said yes to "Quit?": this frame was the last.
    const bool last = frame_ == lastFrame_ || botDone || runtime_.quitRequested() || !badPress_.empty() ||
                      stoppedBy() != 0;
    saveScreenshotIfDue(last);
    return !last;
}

bool Game::watchFrame(const InputSnapshot& window)
{
    const ReplayWatch::Step step = watch_.frame(window);
    if (step == ReplayWatch::Step::Left) {
        endWatch();
        return true;
    }
    backend_->present(runtime_);
    const bool last = step == ReplayWatch::Step::Closes;
    saveScreenshotIfDue(last);
    return !last;
}

// --screenshot: the frame it names, or the last one; a failed save fails the run.
void Game::saveScreenshotIfDue(bool last)
{
    if (!screenshotDue(frame_, last))
        return;
    std::string error;
    if (!backend_->saveScreenshot(runtime_, options_.screenshot, error)) {
        std::cerr << "cratestack: screenshot failed: " << error << '\n';
        ok_ = false;
    }
}

std::string Game::askToWatch(const std::string& text)
{
    if (replay_ || watch_.pending())
        return "a replay is already playing";
    return watch_.ask(text);
}

void Game::waitForFiles()
{
    filesArriving_ = true;
    levelFilesArriving_ = !HostPage::levelFilesHere();
    backend_->setFilesArriving(levelFilesArriving_);
    runtime_.audio().setFilesArriving(true);
    runtime_.setSceneGate([this](const std::string& scene) { return sceneMayStart(scene); });
}

bool Game::sceneMayStart(const std::string& scene)
{
    if (!levelFilesArriving_ || scene == kMenuScene)
        return true;
    HostPage::sayWaitingForFiles();
    return false;
}

void Game::checkFilesArrived()
{
    if (levelFilesArriving_ && HostPage::levelFilesHere()) {
        levelFilesArriving_ = false;
        backend_->setFilesArriving(false);
    }
    if (!HostPage::allFilesHere())
        return;
    filesArriving_ = false;
    runtime_.audio().setFilesArriving(false);
    runtime_.replayMissedMusic();
}

void Game::beginWatch()
{
    replay_ = watch_.takePending();
    nextSeedGiven_ = true;
    // The scene comes now, before this frame: its first frame is this one,
    // the code's frame 1, as it was where the run was recorded.
    const long offset = frame_ - 1;
    watch_.beginFromMenu(*replay_, offset);
    if (std::string err = runtime_.loadSceneNow(replay_->scene); !err.empty())
        runtime_.log().warning("watch: " + err);
    runStartFrame_ = offset;
}

void Game::endWatch()
{
    watch_.endFromMenu();
    replay_.reset();
    lastFrame_ = options_.frames > 0 ? options_.frames : -1;
    if (std::string err = runtime_.loadSceneNow(kMenuScene); !err.empty())
        runtime_.log().warning("watch: " + err);
}

void Game::writeShareCode(const std::string& code)
{
    std::ofstream file(options_.shareCode, std::ios::binary | std::ios::trunc);
    file << code << '\n';
    file.close();
    if (!file) {
        std::cerr << "cratestack: --share-code: cannot write '" << options_.shareCode << "'\n";
        ok_ = false;
    }
}

void Game::checkWatchedEnd(const std::string& reportLine)
{
    const std::string& recorded = watch_.recordedReport();
    if (recorded.empty() || reportLine == recorded)
        return;
    std::cerr << "cratestack: --watch: this run ended differently here from where it was recorded (another build "
                 "or another machine's arithmetic)\n  recorded: "
              << recorded << "\n  here:     " << reportLine << '\n';
    ok_ = false;
}

int Game::finish()
{
    if (options_.headless && !options_.screenshot.empty() && !screenshotTaken_) {
        std::cerr << "cratestack: no screenshot saved: the run ended before frame " << options_.screenshotFrame << '\n';
        ok_ = false;
    }
    if (recorder_) {
        recorder_->finish(static_cast<long>(runtime_.frameCount()));
        if (!recorder_->ok()) {
            std::cerr << "cratestack: --record: writing '" << recorder_->path() << "' failed\n";
            ok_ = false;
        }
    }
    SettingsStore& store = runtime_.store();
    // A last try for anything still waiting, then everything to the disk for
    // good: a sync the disk refuses is a lost write as much as a failed one.
    syncedAtExit_ = store.syncToDisk();
    // A watched code's report is the one at its end, not after its fall was shown.
    const std::string reportLine =
        !options_.watch.empty() && !watch_.endReport().empty() ? watch_.endReport() : report();
    if (!options_.shareCode.empty())
        writeShareCode(runCode());
    if (options_.report)
        std::cout << reportLine << std::endl;
    if (!options_.watch.empty())
        checkWatchedEnd(reportLine);
    if (!badPress_.empty()) {
        std::cerr << "cratestack: " << badPress_ << " (see cratestack --help)\n";
        return 2;
    }
    if (syncedAtExit_)
        return ok_ ? 0 : 1;
    if (store.allSaved())
        std::cerr << "cratestack: the saved progress in '" << store.path() << "' did not reach the disk for good ("
                  << store.error() << "); a power cut could lose this run's progress\n";
    else
        std::cerr << "cratestack: " << store.unsavedWrites() << " write(s) of saved progress did not reach '"
                  << store.path() << "' (" << store.error() << "); this run's progress since then is lost\n";
    return 3;
}

void Game::showFolderInUse()
{
    SdlBackend window(assetsDir_, runtime_.log());
    std::string error;
    if (!window.open(options_.windowWidth, options_.windowHeight, options_.fullscreen, error))
        return;  // the line on stderr has said it
    window.addOverlay(SaveNotice::folderInUse(folderInUse_));
    // Until the player quits or taps, or --frames runs out.
    for (long f = 1; options_.frames < 0 || f <= options_.frames; ++f) {
        const InputSnapshot in = window.poll();
        if (in.quit || in.released)
            break;
        window.present(runtime_);
        if (screenshotDue(f, f == options_.frames) && !window.saveScreenshot(runtime_, options_.screenshot, error))
            std::cerr << "cratestack: screenshot failed: " << error << '\n';
    }
}

int Game::stoppedBy() const { return stopSignals_ ? StopSignals::received() : 0; }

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

std::string Game::report() { return reportWith(static_cast<long>(runtime_.frameCount())); }

std::string Game::reportWith(long frames)
{
    const char* result = GameManager::gameover ? "gameover" : GameManager::LevelCompleted ? "complete" : "running";
    const GameManager* manager = GameManager::instan.get();
    // Crates of the scene now: every one made, and those that have landed
    // (their landing call has run and they were not lost on the way). Only
    // objects tagged "Box" are crates: the bonus round's golden crate carries
    // a crate's script but is ground to the others.
    int crates = 0;
    int landed = 0;
    runtime_.forEachLive([&](GameObject& o) {
        const auto* box = o.get<BoxScript>();
        if (box == nullptr || o.tag() != "Box")
            return;
        ++crates;
        landed += box->ignoresContacts() && box->ignoresTriggers() && !box->isLost() && !box->isHeld() ? 1 : 0;
    });
    std::ostringstream out;
    out << "{\"scene\":\"" << runtime_.activeSceneName() << "\",\"frames\":" << frames
        << ",\"result\":\"" << result << "\",\"counted\":" << (manager ? manager->surv : 0)
        << ",\"coins\":" << (manager ? manager->Coins : 0)
        << ",\"total_coins\":" << runtime_.store().getStoredInt(SavedProgress::kTotalCoins)
        << ",\"saved\":"
        << (runtime_.store().allSaved() && syncedAtExit_ && HostStorage::trouble().empty() ? "true" : "false")
        << ",\"crates\":" << crates
        << ",\"landed\":" << landed << ",\"crate\":" << (manager ? manager->crateInPlay() : 0);
    const PerfectDrops* drops = PerfectDrops::instance.get();
    out << ",\"perfects\":" << (drops ? drops->perfects() : 0) << ",\"best_streak\":" << (drops ? drops->bestStreak() : 0)
        << ",\"stars\":" << LevelStars::earnedNow(runtime_) << ",\"seed\":" << runSeed_ << "}";
    return out.str();
}

}  // namespace cs
