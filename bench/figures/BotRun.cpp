/*
 * Owns a headless game and the bot that plays it. start() must succeed before frame(), restart()
 * or the setters, which use the game and bot it creates. Each frame hands the bot's tap to the
 * runtime as input. A restart replaces the bot, so the stored aim and timing values are applied
 * again.
 */
#include "bench/figures/BotRun.h"

#include "app/GameClasses.h"

namespace cs::bench {

namespace fs = std::filesystem;

BotRun::BotRun(const std::string& folderName) : dataDir_(fs::temp_directory_path() / folderName)
{
    fs::remove_all(dataDir_);
}

BotRun::~BotRun()
{
    // The bot was built on the game's runtime, so it goes first, and the folder goes after both.
    bot_.reset();
    game_.reset();
    fs::remove_all(dataDir_);
}

std::string BotRun::start(const std::string& scene)
{
    resetGameRunWideValues();
    Options options;
    options.scene = scene;
    options.dataDir = dataDir_.string();
    options.headless = true;
    game_ = std::make_unique<Game>(options);
    if (std::string err = game_->setUp(); !err.empty())
        return err;
    runtime().log().setEcho(false);
    if (std::string err = runtime().loadSceneNow(scene); !err.empty())
        return err;
    bot_ = std::make_unique<Autoplay>(runtime());
    return "";
}

void BotRun::frame()
{
    InputSnapshot in;
    in.pressed = in.released = bot_->wantsTap();
    runtime().frame(1.0f / 60.0f, in);
}

void BotRun::restart()
{
    runtime().requestSceneLoad(runtime().activeSceneName());
    runtime().frame(1.0f / 60.0f, {});
    bot_ = std::make_unique<Autoplay>(runtime());
    // The seed steps before use: set with 1, the first restart plays with 2.
    if (aimError_ > 0.0f)
        bot_->setAimError(aimError_, ++aimSeed_);
    if (reaction_ > 0.0f || timingError_ > 0.0f)
        bot_->setPlayerTiming(reaction_, timingError_, ++timingSeed_);
}

void BotRun::setAimError(float maxOffset, std::uint32_t seed)
{
    aimError_ = maxOffset;
    aimSeed_ = seed;
    bot_->setAimError(maxOffset, seed);
}

void BotRun::setPlayerTiming(float reactionSeconds, float timingErrorSeconds, std::uint32_t seed)
{
    reaction_ = reactionSeconds;
    timingError_ = timingErrorSeconds;
    timingSeed_ = seed;
    bot_->setPlayerTiming(reactionSeconds, timingErrorSeconds, seed);
}

}  // namespace cs::bench
