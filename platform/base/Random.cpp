#include "platform/base/Random.h"

namespace cs {

namespace {
__extension__ typedef unsigned __int128 Wide;  // twice the engine's 64 bits
}  // namespace

// Not std::uniform_int_distribution: how it maps the engine's numbers into a
// range is each C++ library's own choice, and the desktop (libstdc++) and the
// browser (libc++) choose differently, so one seed would drop different
// crates in the two builds and a replay would not play the same in both.
// This is the mapping libstdc++ uses for a 64-bit engine (Lemire's
// multiply-and-shift with its rejection step), so the desktop's sequences are
// the ones it always had, and the browser now draws the same.
int Random::range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive + 1)
        return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    Wide product = static_cast<Wide>(engine_()) * span;
    auto low = static_cast<std::uint64_t>(product);
    if (low < span) {
        const std::uint64_t threshold = (0 - span) % span;
        while (low < threshold) {
            product = static_cast<Wide>(engine_()) * span;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 64));
}

}  // namespace cs
