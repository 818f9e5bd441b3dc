/*
 * Points the stderr descriptor at a temporary file and later back, with a non-null buffer_ marking
 * a capture in progress.
 */
#include "platform/sdl/StderrCapture.h"

#include <unistd.h>

namespace cs {

StderrCapture::StderrCapture()
{
    std::fflush(stderr);
    buffer_ = std::tmpfile();
    if (buffer_ == nullptr)
        return;
    savedFd_ = ::dup(STDERR_FILENO);
    if (savedFd_ < 0 || ::dup2(::fileno(buffer_), STDERR_FILENO) < 0) {
        // Nothing is held back: stderr stays as it was.
        if (savedFd_ >= 0)
            ::close(savedFd_);
        savedFd_ = -1;
        std::fclose(buffer_);
        buffer_ = nullptr;
    }
}

StderrCapture::~StderrCapture() { take(); }

std::string StderrCapture::take()
{
    // Also makes the destructor harmless after an explicit take().
    if (buffer_ == nullptr)
        return "";
    // Must precede the dup2, or text still buffered would reach the real stderr.
    std::fflush(stderr);
    ::dup2(savedFd_, STDERR_FILENO);
    ::close(savedFd_);
    savedFd_ = -1;
    std::string text;
    // The duplicated descriptor shares its offset, which the captured writes left at the end.
    std::rewind(buffer_);
    char chunk[512];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, buffer_)) > 0;)
        text.append(chunk, n);
    std::fclose(buffer_);
    buffer_ = nullptr;
    return text;
}

}  // namespace cs
