#pragma once

#include <functional>

#include "app/Autoplay.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {

// Lets the bot play the loaded scene, a frame at a time as the headless game
// does, until the run has ended and the bot has watched two more seconds,
// until `stopWhen` says so, or for at most `maxFrames`. Returns the frames run.
inline long playWithBot(ShippedGame& game, long maxFrames, const std::function<bool()>& stopWhen = {})
{
    Autoplay bot(game.rt());
    long frames = 0;
    while (frames < maxFrames && !bot.doneWatching() && !(stopWhen && stopWhen())) {
        InputSnapshot in;
        in.pressed = in.released = bot.wantsTap();
        game.rt().frame(ShippedGame::kFrame, in);
        ++frames;
    }
    return frames;
}

}  // namespace cs::test
