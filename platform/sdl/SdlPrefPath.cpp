#include <SDL.h>

#include "platform/base/PrefPath.h"

namespace cs {

std::string playerDataDir()
{
    char* path = SDL_GetPrefPath("", "cratestack");
    if (path == nullptr)
        return "";
    std::string out(path);
    SDL_free(path);
    return out;
}

}  // namespace cs
