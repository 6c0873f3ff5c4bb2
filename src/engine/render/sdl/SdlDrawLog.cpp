/*
 * Replays a log in a single pass, in order, because clips and target markers affect the entries
 * after them. Each entry sets the colour, blend and modulation it needs before drawing, so it does
 * not rely on what the previous one left.
 */
#include "engine/render/sdl/SdlDrawLog.h"

namespace eng {

void ReplayDrawLog(SDL_Renderer* r, const SdlDrawLog& log) {
    using Kind = SdlDrawCall::Kind;
    bool intoTarget = false, drewIntoTarget = false;
    for (const SdlDrawCall& c : log) {
        // Runs before the switch, so a target's copy made while inside a target already counts as
        // drawing and is skipped below. The flag stays set for the rest of the log.
        if (intoTarget && c.kind != Kind::Target && c.kind != Kind::Clip) drewIntoTarget = true;
        const SDL_Color& k = c.colour;
        switch (c.kind) {
            case Kind::Clear:
                SDL_SetRenderDrawColor(r, k.r, k.g, k.b, k.a);
                SDL_RenderClear(r);
                break;
            case Kind::Fill:
                SDL_SetRenderDrawBlendMode(r, c.blend);
                SDL_SetRenderDrawColor(r, k.r, k.g, k.b, k.a);
                SDL_RenderFillRectF(r, &c.dst);
                break;
            case Kind::Copy:
            case Kind::CopyEx:
            case Kind::Geometry: {
                if (c.fromTarget && drewIntoTarget) break;
                SDL_SetTextureColorMod(c.texture, k.r, k.g, k.b);
                SDL_SetTextureAlphaMod(c.texture, k.a);
                SDL_SetTextureBlendMode(c.texture, c.blend);
                if (c.kind == Kind::Copy) {
                    SDL_RenderCopyF(r, c.texture, &c.src, &c.dst);
                } else if (c.kind == Kind::CopyEx) {
                    // The null centre turns the quad about the middle of dst, by an angle in
                    // degrees.
                    SDL_RenderCopyExF(r, c.texture, &c.src, &c.dst, c.angle, nullptr, c.flip);
                } else {
                    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
                    SDL_RenderGeometry(r, c.texture, c.vertices.data(), 4, kIndices, 6);
                }
                break;
            }
            case Kind::Clip:
                // Null lifts the clip set by an earlier entry.
                SDL_RenderSetClipRect(r, c.clip ? &*c.clip : nullptr);
                break;
            case Kind::Target:
                intoTarget = !c.toWindow;  // not followed: everything goes straight to the screen
                break;
        }
    }
}

}  // namespace eng
