#pragma once

#include <memory>
#include <string>

#include "platform/core/Audio.h"
#include "platform/core/Input.h"

namespace cs {

class Runtime;

// What a frame needs from the world outside the runtime: the player's input,
// the length of the frame, a place to show it and a place to play sounds.
// The SDL backend has a window, a sound device and the wall clock; the
// headless one has scripted input, fixed frames, silence, and draws only
// when a screenshot is asked for. The game's frame loop knows only this face.
class Backend {
public:
    virtual ~Backend() = default;

    // The input since the previous frame; quit is set once the player closes the window.
    virtual InputSnapshot poll() = 0;
    // The seconds that the frame about to run covers.
    virtual float frameSeconds() = 0;
    // Shows the frame that has just run.
    virtual void present(Runtime& runtime) = 0;
    // Where the runtime's sound sources play; asked once, the runtime keeps it.
    virtual std::unique_ptr<AudioOutput> makeAudio() = 0;
    // Saves the frame that has just run as a PNG; false and the reason when it cannot.
    virtual bool saveScreenshot(Runtime& runtime, const std::string& pngPath, std::string& error) = 0;
    // While some picture files are still on their way (a browser page's
    // second download), one not there yet is not reported as missing and is
    // looked for again when next drawn.
    virtual void setFilesArriving(bool /*arriving*/) {}
};

}  // namespace cs
