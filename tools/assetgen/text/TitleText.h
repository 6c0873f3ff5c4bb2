// Text for generated pictures (skin titles), drawn at build time with SDL_ttf in the CJK-capable font
// fontconfig finds (WenQuanYi Micro Hei on the build machine): white letters with a dark outline,
// shrunk to fit. Without a usable font the text is left out (logged) and the picture keeps its emblem.
#pragma once

#include <optional>
#include <string>

#include "draw/Raster.h"

namespace gen {

// `text` (UTF-8) as a bitmap at most maxW x maxH pixels, or nothing when no font can be used.
std::optional<Bitmap> RenderTitle(const std::string& text, int maxW, int maxH, Rgba fill, Rgba outline);
// Releases the font and SDL_ttf.
void CloseTitleFonts();

}  // namespace gen
