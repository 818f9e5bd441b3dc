#include "platform/base/Random.h"

namespace cs {

int Random::range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive + 1)
        return minInclusive;
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(engine_);
}

}  // namespace cs
