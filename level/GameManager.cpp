#include "level/GameManager.h"

#include "level/CoinArithmetic.h"
#include "level/SavedProgress.h"
#include "platform/base/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"

namespace cs {

Handle<GameManager> GameManager::instan;
bool GameManager::gameover = false;
bool GameManager::LevelCompleted = false;
bool GameManager::countbool = false;
int GameManager::TotalCoins = 0;
bool GameManager::crateChoiceFollowed_ = false;
int GameManager::rewardsPaid_ = 0;

namespace {
constexpr int kCoinsPerBox = 3;
constexpr int kZoomEvery = 3;
constexpr float kZoomStep = 2.0f;
constexpr int kRewardCoins = 50;
}  // namespace

void GameManager::describe(Describe<GameManager>& d)
{
    d.name("GameManager")
        .field("LevelName", &GameManager::LevelName)
        .field("min_X", &GameManager::min_X)
        .field("max_X", &GameManager::max_X)
        .field("move_Speed", &GameManager::move_Speed)
        .field("ViewCam", &GameManager::ViewCam)
        .field("cameraScript", &GameManager::cameraScript)
        .field("maxViewSize", &GameManager::maxViewSize)
        .field("CoinUi", &GameManager::CoinUi)
        .field("cointext", &GameManager::cointext)
        .field("Coins", &GameManager::Coins)
        .field("surv", &GameManager::surv)
        .field("survv", &GameManager::survv)
        .field("gameOverUI", &GameManager::gameOverUI)
        .field("gameOverPanelAfter", &GameManager::gameOverPanelAfter)
        .field("LevelCompleteUI", &GameManager::LevelCompleteUI)
        .field("Coinstxt", &GameManager::Coinstxt)
        .field("Coinslvl", &GameManager::Coinslvl)
        .field("GameSound", &GameManager::GameSound)
        .field("LostSound", &GameManager::LostSound)
        .field("WonSound", &GameManager::WonSound)
        .field("ButtonSFX", &GameManager::ButtonSFX)
        .field("Container", &GameManager::Container)
        .field("DefaultCrateSpawner", &GameManager::DefaultCrateSpawner);
    // Level data names the shop crates BuyCrateSpawner, BuyCrateSpawner2 … 12.
    for (int i = 0; i < 12; ++i) {
        std::string name = i == 0 ? "BuyCrateSpawner" : "BuyCrateSpawner" + std::to_string(i + 1);
        d.elementField(std::move(name), &GameManager::BuyCrateSpawners, static_cast<std::size_t>(i));
    }
    d.operation("MoveCamera", &GameManager::MoveCamera)
        .operation("GameOver", &GameManager::GameOver)
        .operation("ShowGameOverPanel", &GameManager::ShowGameOverPanel)
        .operation("LevelComplete", &GameManager::LevelComplete)
        .operation("NextLevel", &GameManager::NextLevel)
        .operation("RestartLevel", &GameManager::RestartLevel);
}

void GameManager::resetRunWideValues()
{
    instan.reset();
    gameover = false;
    LevelCompleted = false;
    countbool = false;
    TotalCoins = 0;
    crateChoiceFollowed_ = false;
    rewardsPaid_ = 0;
}

void GameManager::awake()
{
    countbool = false;
    setActiveOf(WonSound, false);
    LevelCompleted = false;
    setActiveOf(LevelCompleteUI, false);
    gameover = false;
    setActiveOf(gameOverUI, false);
    if (!instan)
        instan = Handle<GameManager>(this);
    if (!crateChoiceFollowed_) {
        crateChoiceFollowed_ = true;
        followStoredCrateChoice();
    }
    copyCrateTemplates();
}

int GameManager::storedEquippedCrate(SettingsStore& store)
{
    for (int n = SavedProgress::kShopCrates; n >= 1; --n)
        if (store.getInt(SavedProgress::crateKey(n)) == SavedProgress::Equipped)
            return n;
    return 0;
}

void GameManager::followStoredCrateChoice()
{
    // Reading the states writes nothing: the store already says what it is.
    const int chosen = storedEquippedCrate(store());
    setActiveOf(DefaultCrateSpawner, chosen == 0);
    for (std::size_t i = 0; i < BuyCrateSpawners.size(); ++i)
        setActiveOf(BuyCrateSpawners[i], static_cast<int>(i) + 1 == chosen);
}

void GameManager::copyCrateTemplates()
{
    GameObject* parent = Container.get();
    if (parent == nullptr) {
        log().warning("level manager: no Container set; crates are copied to the top of the scene");
    }
    crateInPlay_ = -1;
    auto copy = [&](const Handle<GameObject>& crate, int number) {
        const GameObject* original = crate.get();
        if (original == nullptr) {
            log().warning("level manager: a crate template is not set in level data");
            return;
        }
        instantiate(*original, parent);
        if (original->activeSelf() && crateInPlay_ < 0)
            crateInPlay_ = number;
    };
    copy(DefaultCrateSpawner, 0);
    for (std::size_t i = 0; i < BuyCrateSpawners.size(); ++i)
        copy(BuyCrateSpawners[i], static_cast<int>(i) + 1);
}

void GameManager::start()
{
    setActiveOf(GameSound, true);
    setTextOf(cointext, std::to_string(Coins));
    TotalCoins = store().getInt(SavedProgress::kTotalCoins);
    runtime().setTimeScale(1.0f);
}

void GameManager::update() { setTextOf(survv, std::to_string(surv)); }

void GameManager::MoveCamera()
{
    ++surv;
    ++count;

    Coins = addCoins(Coins, kCoinsPerBox);
    TotalCoins = addCoins(TotalCoins, kCoinsPerBox);
    store().setInt(SavedProgress::kTotalCoins, TotalCoins);
    // Labelled: --verbose shows these lines beside others that carry numbers too.
    log().debug("coin total: " + std::to_string(TotalCoins) + " (this level: " + std::to_string(Coins) + ")");
    setTextOf(cointext, std::to_string(Coins));
    // At once, as the coins are: labels that count the same crates (the
    // endless icon column's) change in this same event, not a frame apart.
    setTextOf(survv, std::to_string(surv));
    playSoundOf(CoinUi);

    if (count == kZoomEvery && countbool) {
        count = 0;
        Camera* cam = ViewCam.get();
        // At the widest view the step is left out: the camera follows the
        // tower's top from there (CameraFollow's keepInView).
        if (maxViewSize > 0.0f && cam != nullptr && cam->size + kZoomStep > maxViewSize)
            return;
        // The follower of this camera lifts its target by the step itself.
        if (cam != nullptr)
            cam->size += kZoomStep;
        log().debug("Working");
    }
}

void GameManager::GameOver()
{
    // A run ends once, and stays ended as it ended: a won tower that falls
    // afterwards is no loss (its panel, music and result stay those of the win).
    if (LevelCompleted) {
        log().debug("level manager: the level is already complete; a crash now changes nothing");
        return;
    }
    playSoundOf(LostSound);
    const bool first = !gameover;
    gameover = true;
    setActiveOf(GameSound, false);
    setTextOf(Coinstxt, "+" + std::to_string(Coins));
    // A level may hold the panel back while the camera takes a last look at the tower.
    if (gameOverPanelAfter > 0.0f && first)
        invoke("ShowGameOverPanel", gameOverPanelAfter);
    else if (gameOverPanelAfter <= 0.0f)
        ShowGameOverPanel();
}

void GameManager::ShowGameOverPanel() { setActiveOf(gameOverUI, true); }

void GameManager::LevelComplete()
{
    if (gameover)
        return;  // a crate counted after the crash does not turn the loss into a win
    setActiveOf(WonSound, true);
    LevelCompleted = true;
    setActiveOf(LevelCompleteUI, true);
    setActiveOf(GameSound, false);
    setTextOf(Coinslvl, "+" + std::to_string(Coins));
}

void GameManager::NextLevel()
{
    playSoundOf(ButtonSFX);
    runtime().requestSceneLoad(LevelName);
}

void GameManager::RestartLevel()
{
    playSoundOf(ButtonSFX);
    runtime().requestSceneLoad(runtime().activeSceneName());
}

int GameManager::rewarded(SettingsStore& store)
{
    // From the stored balance: outside a level the level side's copy is not
    // loaded (or lags behind a purchase), and it must not decide what is paid.
    TotalCoins = addCoins(store.getInt(SavedProgress::kTotalCoins), kRewardCoins);
    store.setInt(SavedProgress::kTotalCoins, TotalCoins);
    ++rewardsPaid_;
    if (GameManager* live = instan.get()) {
        live->Coins = addCoins(live->Coins, kRewardCoins);
        live->showRunCoins();
    }
    return TotalCoins;
}

void GameManager::showRunCoins()
{
    setTextOf(cointext, std::to_string(Coins));
    if (gameOverUI && gameOverUI->activeSelf())
        setTextOf(Coinstxt, "+" + std::to_string(Coins));
    if (LevelCompleteUI && LevelCompleteUI->activeSelf())
        setTextOf(Coinslvl, "+" + std::to_string(Coins));
}

}  // namespace cs
