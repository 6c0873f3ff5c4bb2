// The SDL calls one frame makes, as the SDL back end issued them: what a bare SDL program would have to
// call to draw the same picture. Kept to measure the game's frame against that floor (bench/), never
// while playing: a back end records only while a log is handed to it.
//
// LIMITATIONS: textures are SDL's own handles, valid while the renderer and its textures live (replay a
// frame's log before the next frame may free some); changes of render target are kept as markers only.
// DEPENDENCIES: SDL2's types only.
#pragma once

#include <SDL.h>

#include <array>
#include <optional>
#include <vector>

namespace eng {

struct SdlDrawCall {
    enum class Kind { Clear, Fill, Copy, CopyEx, Geometry, Clip, Target } kind;
    SDL_Texture* texture = nullptr;  // Copy, CopyEx, Geometry
    SDL_Color colour{};              // Clear and Fill: the draw colour; textured calls: colour and alpha mod
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Rect src{};
    SDL_FRect dst{};  // Fill: the rectangle
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    std::array<SDL_Vertex, 4> vertices{};  // Geometry: a quad, triangles 0-1-2 and 0-2-3
    std::optional<SDL_Rect> clip;          // Clip: none means the whole target
    bool toWindow = false;                 // Target: drawing went back to the window
    bool fromTarget = false;               // textured calls: the texture is a render target (a frame copy)
};

using SdlDrawLog = std::vector<SdlDrawCall>;

// Draws the logged calls with bare SDL calls on `renderer`, everything straight into its current target:
// changes of target are skipped, and so are copies of render targets once the log has drawn into one
// (that drawing went straight to the screen already). A copy of a target drawn in earlier frames (an
// unchanged frame shown again) stays: it is what shows the picture. Blend modes and modulation are left
// as the last call set them.
void ReplayDrawLog(SDL_Renderer* renderer, const SdlDrawLog& log);

}  // namespace eng
