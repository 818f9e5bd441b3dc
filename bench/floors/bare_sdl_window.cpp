// The floor of the start-up figure: a bare SDL program that opens a window
// the size of the game's, with a renderer chosen the way the game chooses it,
// and presents one cleared frame. With --stamp it prints the monotonic clock
// (microseconds) right after that present, for bench_table to read.

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "bench/Clocks.h"

int main(int argc, char** argv)
{
    const bool stamp = argc == 2 && std::strcmp(argv[1], "--stamp") == 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bench_bare_sdl: no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                          : nullptr;
    if (window != nullptr && renderer == nullptr)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        std::fprintf(stderr, "bench_bare_sdl: no window or renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 118, 186, 232, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (stamp) {
        std::printf("first_frame_us=%lld\n", cs::bench::monotonicMicroseconds());
        std::fflush(stdout);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
