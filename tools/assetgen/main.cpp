// gaprush-assetgen OUT_DIR: draws the game's generated art into OUT_DIR (the build's assets folder, the
// second folder the game searches). One writer per atlas or sound family; each is deterministic, so the
// same generator always produces the same files. Exit status 1 when any family fails.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>

#include "ui/UiAtlas.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gaprush-assetgen OUT_DIR\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    bool ok = true;
    ok = gen::WriteUiAtlas(out) && ok;
    IMG_Quit();
    return ok ? 0 : 1;
}
