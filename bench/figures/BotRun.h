#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/Game.h"

namespace cs::bench {

// A headless game played by the bot, as `cratestack --headless --autoplay`
// plays it, with its saved progress in a fresh folder of its own.
class BotRun {
public:
    explicit BotRun(const std::string& folderName);
    ~BotRun();
    BotRun(const BotRun&) = delete;
    BotRun& operator=(const BotRun&) = delete;

    // Sets the game up and loads the scene; "" or what went wrong.
    std::string start(const std::string& scene);
    // One 1/60 s frame, the bot's tap included.
    void frame();
    // The run ended (either way) and the bot has watched the end.
    bool botDone() const { return bot_->doneWatching(); }
    // Loads the scene again and gives the bot a fresh start.
    void restart();
    // The bot misses its mark by up to this much, from this seed on (see
    // Autoplay::setAimError); each restart goes on with the next seed.
    void setAimError(float maxOffset, std::uint32_t seed);

    // The bot plays with a player's reaction time and timing error (see
    // Autoplay::setPlayerTiming), from this seed on; each restart goes on
    // with the next seed.
    void setPlayerTiming(float reactionSeconds, float timingErrorSeconds, std::uint32_t seed);

    Runtime& runtime() { return game_->runtime(); }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<Autoplay> bot_;
    float aimError_ = 0.0f;
    std::uint32_t aimSeed_ = 0;
    float reaction_ = 0.0f;
    float timingError_ = 0.0f;
    std::uint32_t timingSeed_ = 0;
};

}  // namespace cs::bench
