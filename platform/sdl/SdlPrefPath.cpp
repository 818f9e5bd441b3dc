#include <SDL.h>

#include <cstdlib>

#include "platform/base/PrefPath.h"

namespace cs {

std::string playerDataDir()
{
#ifndef __EMSCRIPTEN__
    // The XDG rules: an empty or relative XDG_DATA_HOME is to be ignored.
    // SDL takes it as it is, and "" made the folder "/cratestack/".
    if (const char* home = std::getenv("XDG_DATA_HOME"); home != nullptr && home[0] != '/')
        ::unsetenv("XDG_DATA_HOME");
#endif
    char* path = SDL_GetPrefPath("", "cratestack");
    if (path == nullptr)
        return "";
    std::string out(path);
    SDL_free(path);
    return out;
}

}  // namespace cs
