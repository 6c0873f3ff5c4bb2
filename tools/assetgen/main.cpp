// gaprush-assetgen OUT_DIR DATA_JSON: draws the game's generated art and synthesises its sounds into
// OUT_DIR (the build's assets folder, the second folder the game searches). DATA_JSON is the table file
// the skins' names come from. One writer per atlas or sound family; each is deterministic, so the same
// generator and tables always produce the same files. Exit status 1 when any family fails.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "audio/Effects.h"
#include "audio/Music.h"
#include "skin/SkinArt.h"
#include "text/TitleText.h"
#include "ui/UiAtlas.h"

namespace {

bool Timed(const char* family, const std::function<bool()>& write) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = write();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("assetgen: %-8s %s in %lld ms\n", family, ok ? "written" : "FAILED",
                static_cast<long long>(ms.count()));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gaprush-assetgen OUT_DIR DATA_JSON\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    const std::vector<gen::SkinNames> skins = gen::ReadSkinNames(argv[2]);
    bool ok = !skins.empty();
    ok = Timed("UI", [&] { return gen::WriteUiAtlas(out, skins); }) && ok;
    ok = Timed("Texture", [&] { return gen::WriteTextureAtlas(out); }) && ok;
    ok = Timed("Share", [&] { return gen::WriteShareAtlas(out); }) && ok;
    ok = Timed("sounds", [&] { return gen::WriteEffects(out); }) && ok;
    ok = Timed("music", [&] { return gen::WriteMusic(out); }) && ok;
    gen::CloseTitleFonts();
    IMG_Quit();
    return ok ? 0 : 1;
}
