/*
 * Paints a rounded slab into a bitmap, one layer over another: shadow or glow, rim, then the face
 * with its detail, bevel and gloss. A single signed distance, negative inside the slab, decides
 * which layers a sample gets. Samples outside the slab or in the rim return early, so the face
 * steps run only further in.
 */
#include "draw/Block.h"

#include <algorithm>
#include <cmath>

namespace gen {

Bitmap DrawBlock(int w, int h, const BlockLook& look, int samples) {
    Bitmap b(w, h);
    const float margin = look.glow ? 9 : 6;
    const Vec centre{w / 2.f, h / 2.f - 1.5f};
    const Vec half{w / 2.f - margin, h / 2.f - margin};
    // Keeps the corner radius within the slab's half size: a 40 x 40 block without glow has half
    // 14, so the default 28 becomes 14.
    const float r = std::min(look.radius, std::min(half.x, half.y));
    auto body = [&](Vec p) { return Box(p, centre, half, r); };
    b.Paint(
        [&](Vec p) {
            Rgba c;
            const float d = body(p);
            if (look.glow) {
                if (d < margin) c = WithAlpha(look.rim, 0.55f * Smoothstep(margin, 0, d));
            } else {
                float shadow = Box(p, {centre.x, centre.y + 4}, half, r);
                // The edges run backwards, so the shadow fades out from 3 px inside its box to 4
                // px outside.
                if (shadow < 4) c = {0, 0, 0, 0.34f * Smoothstep(4, -3, shadow)};
            }
            if (d > 0) return c;
            c = Over(look.rim, c);
            if (d > -look.rimWidth)
                return Over(WithAlpha(Shade(look.rim, 0.7f), 0.5f * Smoothstep(-look.rimWidth, 0, d)), c);
            const float inside = -d - look.rimWidth;
            Vec uv{(p.x - (centre.x - half.x)) / (2 * half.x), (p.y - (centre.y - half.y)) / (2 * half.y)};
            Rgba face = Mix(Shade(look.face, 1.10f), Shade(look.face, 0.88f), uv.y);
            if (look.detail) {
                float t = std::clamp(look.detail(uv), -1.f, 1.f);
                face = t >= 0 ? Mix(face, Shade(face, 1.45f), t) : Mix(face, Shade(face, 0.62f), -t);
            }
            // Bevel: the slab's edge leans towards the light at the top and away from it at the bottom.
            if (inside < look.bevel) {
                const float e = 0.5f;
                // Central differences of the distance give the outward normal. At the top edge it
                // is (0, -1), so light is 0.9; at the bottom it is -0.9.
                Vec n{body({p.x + e, p.y}) - body({p.x - e, p.y}),
                      body({p.x, p.y + e}) - body({p.x, p.y - e})};
                float len = Length(n);
                if (len > 1e-5f) {
                    float light = -(n.y / len) * 0.9f - (n.x / len) * 0.25f;
                    float amount = 1 - Smoothstep(0, look.bevel, inside);
                    face = light >= 0 ? Mix(face, Shade(face, 1.5f), light * amount * 0.8f)
                                      : Mix(face, Shade(face, 0.6f), -light * amount * 0.8f);
                }
            }
            // A soft glossy band across the upper face.
            float gy = (uv.y - 0.2f) / 0.16f, gx = (uv.x - 0.5f) / 0.46f;
            // The fourth power keeps the band's height nearly even until close to its ends.
            float g = 1 - (gx * gx * gx * gx + gy * gy);
            if (g > 0) face = Mix(face, {1, 1, 1, 1}, look.gloss * Smoothstep(0, 0.5f, g));
            return Over(face, c);
        },
        samples);
    return b;
}

}  // namespace gen
