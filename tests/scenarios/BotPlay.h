#pragma once

#include <functional>

#include "app/Autoplay.h"
#include "tests/scenarios/ShippedGame.h"
#include "tests/scenarios/Taps.h"

namespace cs::test {

// Lets the bot play the loaded scene, a frame at a time as the headless game
// does, until the run has ended and the bot has watched two more seconds,
// until `stopWhen` says so, or for at most `maxFrames`. Returns the frames run.
inline long playWithBot(ShippedGame& game, long maxFrames, const std::function<bool()>& stopWhen = {})
{
    Autoplay bot(game.rt());
    long frames = 0;
    while (frames < maxFrames && !bot.doneWatching() && !(stopWhen && stopWhen())) {
        game.rt().frame(ShippedGame::kFrame, bot.wantsTap() ? tap() : InputSnapshot{});
        ++frames;
    }
    return frames;
}

}  // namespace cs::test
