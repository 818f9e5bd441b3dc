#pragma once

#include <cstdio>
#include <string>

namespace cs {

// Holds back what C libraries print to stderr while it lives: the sound
// libraries print a screenful of lines when there is no sound device, which
// the game sums up in one line of its own. take() ends the capture, puts
// stderr back and returns the text; the destructor does the same and drops it.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string take();

private:
    std::FILE* buffer_ = nullptr;  // where stderr goes meanwhile; null when capturing failed
    int savedFd_ = -1;
};

}  // namespace cs
