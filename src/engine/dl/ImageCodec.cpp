/*
 * Opens SDL_image on the first call and hands out one shared codec; later calls repeat the first
 * outcome, and the table is filled only once both functions are found.
 */
#include "engine/dl/ImageCodec.h"

#include <SDL_image.h>

#include "engine/dl/SharedLibrary.h"

namespace eng {

const ImageCodec* OpenImageCodec(std::string& why) {
    static SharedLibrary library("libSDL2_image-2.0.so.0");
    static ImageCodec codec;
    static const bool bound = [] {
        decltype(&IMG_Load) load = nullptr;
        decltype(&IMG_SavePNG) save = nullptr;
        if (!library.Bind(load, "IMG_Load") || !library.Bind(save, "IMG_SavePNG")) return false;
        codec.Load = load;
        codec.SavePng = save;
        return true;
    }();
    if (!bound) why = library.Error();
    return bound ? &codec : nullptr;
}

}  // namespace eng
