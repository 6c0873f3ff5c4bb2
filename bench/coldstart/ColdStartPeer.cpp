// The bare peer for timing the game's cold start as a whole process: starts SDL with the headless
// drivers, opens the same 540x960 window with the software renderer, presents one frame and exits.
// Compare `time build/bench/gaprush-coldstart-peer` with `time build/gaprush --headless --frames 2` (the
// game's first drawn menu frame is its second; the first is blank). With GAPRUSH_STARTUP_TRACE set it
// prints its own peak resident memory as the game's start-up trace does ("peak  9.4 MB"), since a
// parent's figure for a child includes what the parent held when it forked.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

void PrintPeakResident() {
    double kib = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lf kB", &kib) == 1) break;
        std::fclose(f);
    }
    std::fprintf(stderr, "peer  peak %6.1f MB  done\n", kib / 1024);
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("gaprush", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 24, 28, 40, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (std::getenv("GAPRUSH_STARTUP_TRACE")) PrintPeakResident();
    return 0;
}
