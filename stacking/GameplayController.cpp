/*
 * Runs a small loop around one spawner and one designated crate. At start it sets the time scale,
 * asks for a first crate and draws whether the gem shows; each frame it then turns a tap into a
 * drop and rewrites both counter labels. The operations registered in describe do the rest on
 * request: a delayed crate, a coin award, a scene change or the crate swap. The coin total and the
 * count of calls toward the next award live in the controller itself.
 */
#include "stacking/GameplayController.h"

#include <array>

#include "level/CoinArithmetic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Runtime.h"
#include "stacking/BoxScript.h"
#include "stacking/BoxSpawner.h"

namespace cs {

Handle<GameplayController> GameplayController::instance;

namespace {
constexpr float kNewBoxDelay = 0.5f;
constexpr int kCallsPerAward = 3;
// The start draw picks one of these; only the last shows the gem.
constexpr std::array<const char*, 4> kDrawLines{"default", "Case 1", "Case 2", "Case 3"};
constexpr int kGemDraw = 3;
}  // namespace

void GameplayController::describe(Describe<GameplayController>& d)
{
    // NewBox is private yet registered, as SpawnNewBox invokes it by this string; keep the two
    // spellings the same.
    d.name("GameplayController")
        .field("LevelName", &GameplayController::LevelName)
        .field("box_Spawner", &GameplayController::box_Spawner)
        .field("currentBox", &GameplayController::currentBox)
        .field("CoinUi", &GameplayController::CoinUi)
        .field("cointext", &GameplayController::cointext)
        .field("Coinscollected", &GameplayController::Coinscollected)
        .field("coinaward", &GameplayController::coinaward)
        .field("Gem", &GameplayController::Gem)
        .field("gemsCounttxt", &GameplayController::gemsCounttxt)
        .field("gems", &GameplayController::gems)
        .field("DefaultCrate", &GameplayController::DefaultCrate)
        .field("BuyCrate", &GameplayController::BuyCrate)
        .operation("SpawnNewBox", &GameplayController::SpawnNewBox)
        .operation("NewBox", &GameplayController::NewBox)
        .operation("MoveCamera", &GameplayController::MoveCamera)
        .operation("RestartGame", &GameplayController::RestartGame)
        .operation("NextLevel", &GameplayController::NextLevel)
        .operation("BuyCrate1", &GameplayController::BuyCrate1);
}

void GameplayController::awake()
{
    // A handle to the controller of a level that has been left tests empty.
    if (!instance)
        instance = Handle<GameplayController>(this);
}

void GameplayController::start()
{
    runtime().setTimeScale(1.0f);
    // An inactive or disabled spawner is passed over without a word here, while NewBox asks its
    // spawner whatever its state.
    if (BoxSpawner* spawner = box_Spawner.get(); spawner != nullptr && spawner->isActiveAndEnabled())
        spawner->SpawnBox();
    showGemAtRandom();
}

void GameplayController::showGemAtRandom()
{
    // A generator of its own, so the gem does not follow the game's seed.
    Random draw(runtime().ticksMs());
    // The upper end is left out, so the draw is 0 to 3 and fits the four lines; only 3 equals
    // kGemDraw.
    const int value = draw.range(0, static_cast<int>(kDrawLines.size()));
    log().debug(kDrawLines[static_cast<std::size_t>(value)]);
    if (GameObject* gem = Gem.get())
        gem->setActive(value == kGemDraw);
}

void GameplayController::update()
{
    DetectInput();
    showCounters();
}

void GameplayController::showCounters()
{
    // Both labels are written anew each frame, so code that changes a counter has no label to
    // refresh.
    setTextOf(cointext, "x " + std::to_string(Coinscollected));
    setTextOf(gemsCounttxt, std::to_string(gems) + "X");
}

void GameplayController::DetectInput()
{
    // The run flags are not looked at: the designated crate drops on every tap.
    if (!input().pointerWentDown())
        return;
    if (BoxScript* box = currentBox.get()) {
        box->DropBox();
    } else if (!warnedNoBox) {
        // Set before the warning and not cleared again, so repeated taps without a crate log one
        // line, not one each.
        warnedNoBox = true;
        log().warning("gameplay controller '" + owner()->name() + "': a tap came, but no currentBox is set to drop");
    }
}

void GameplayController::SpawnNewBox() { invoke("NewBox", kNewBoxDelay); }

void GameplayController::NewBox()
{
    if (BoxSpawner* spawner = box_Spawner.get())
        spawner->SpawnBox();
    else
        log().warning("gameplay controller '" + owner()->name() + "': no box_Spawner is set; no crate made");
}

void GameplayController::MoveCamera()
{
    // Despite its name this moves no camera. Calls one and two leave moveCount at 1 and 2 and
    // return; the third pays and starts again from 0, so six calls pay twice.
    if (++moveCount < kCallsPerAward)
        return;
    moveCount = 0;
    Coinscollected = addCoins(Coinscollected, coinaward);
    playSoundOf(CoinUi);
}

void GameplayController::RestartGame() { runtime().requestSceneLoad(runtime().activeSceneName()); }

void GameplayController::NextLevel()
{
    // Checked before the request, so an unknown LevelName leaves the player in the active level
    // with a warning.
    if (!runtime().knowsScene(LevelName)) {
        log().warning("gameplay controller '" + owner()->name() + "': LevelName \"" + LevelName +
                      "\" names no level; staying in \"" + runtime().activeSceneName() + "\"");
        return;
    }
    runtime().requestSceneLoad(LevelName);
}

void GameplayController::BuyCrate1()
{
    setActiveOf(DefaultCrate, false);
    setActiveOf(BuyCrate, true);
}

}  // namespace cs
