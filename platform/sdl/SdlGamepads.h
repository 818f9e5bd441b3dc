#pragma once

#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Input.h"

namespace cs {

// Gamepads through SDL's game controller API, which knows the common pads'
// layouts: each is opened when it is plugged in (also those there at the
// start) and closed when it goes. A presses the focused button or drops the
// crate, B is one step back, Start pauses, the D-pad walks the buttons; a
// pad unplugged is reported so that a level can pause.
class SdlGamepads {
public:
    // Starts SDL's game controller system; the log must outlive this.
    explicit SdlGamepads(Log& log);
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Takes the pads' events out of SDL's queue (before the window reads
    // the rest) and sets what they mean in snap; it clears nothing.
    void poll(InputSnapshot& snap);
    // Pads open now.
    std::size_t count() const { return pads_.size(); }

private:
    void plugged(int deviceIndex);
    void unplugged(int instanceId, InputSnapshot& snap);
    static void pressed(int button, InputSnapshot& snap);

    Log& log_;
    bool started_ = false;
    std::vector<int> pads_;  // SDL's instance ids of the open pads
};

}  // namespace cs
