/*
 * Draws a button by stacking rounded boxes from back to front, each sample passing through shadow,
 * lip, face, gloss and outline in turn.
 */
#include "draw/Button.h"

namespace gen {

// A 9-slice button: a darker lip below a face with a light-to-base gradient, a glossy band and an outline.
Bitmap Button(uint32_t base, int w, int h, float radius) {
    Bitmap b(w, h);
    Rgba colour = Hex(base);
    const float lip = 10;
    b.Paint([&](Vec p) {
        Rgba c;
        float body = Box(p, {w / 2.f, (h - 6) / 2.f + 3}, {w / 2.f - 4, (h - 6) / 2.f - 3}, radius);
        // At h = 128 the body spans y 6 to 122 and the face 8 to 110, which leaves 12 px of lip
        // below and 2 above.
        float face =
            Box(p, {w / 2.f, (h - lip - 6) / 2.f + 3}, {w / 2.f - 7, (h - lip - 6) / 2.f - 5}, radius - 3);
        float shadow = Box(p, {w / 2.f, h / 2.f + 3}, {w / 2.f - 3, h / 2.f - 3}, radius);
        if (shadow < 0) c = {0, 0, 0, 0.28f};
        if (body <= 0) c = Over(Shade(colour, 0.62f), c);
        if (face <= 0) {
            float t = (p.y - 3) / (h - lip - 6);
            c = Over(Mix(Shade(colour, 1.32f), colour, t), c);
            // The cheap height test spares lower samples the box, which ends at 0.40 h anyway.
            if (p.y < h * 0.42f &&
                Box(p, {w / 2.f, h * 0.26f}, {w / 2.f - 20, h * 0.14f}, radius * 0.5f) <= 0)
                c = Over({1, 1, 1, 0.22f}, c);
        }
        if (body <= 0 && body > -2.5f) c = Over(WithAlpha(Shade(colour, 0.4f), 0.9f), c);
        return c;
    });
    return b;
}

}  // namespace gen
