// SDL_image's PNG reader and writer, reached only through this table and opened at first use: SDL_image
// pulls in TIFF, WebP, JPEG and their dependencies, and a start that finds its atlases in raw form reads
// no image file at all. A direct IMG_ call elsewhere would link nowhere; tools/check-dl.py fails the
// build's tests on one.
//
// LIMITATIONS: only the two calls the engine uses; when the library cannot be opened every image load
// and save fails (logged by the caller with the reason given here).
// DEPENDENCIES: SDL2_image (libSDL2_image-2.0.so.0) through engine/dl/SharedLibrary.
#pragma once

#include <string>

struct SDL_Surface;

namespace eng {

struct ImageCodec {
    SDL_Surface* (*Load)(const char* file) = nullptr;                  // IMG_Load
    int (*SavePng)(SDL_Surface* surface, const char* file) = nullptr;  // IMG_SavePNG
};

// The bound codec, or nullptr with `why` set when SDL_image cannot be opened. Opened once.
const ImageCodec* OpenImageCodec(std::string& why);

}  // namespace eng
