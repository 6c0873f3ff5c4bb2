/*
 * Turns a list of distance shapes into a square icon, painting the shared shadow first and then
 * the parts in list order, so later parts and their outlines cover earlier ones.
 */
#include "draw/Icon.h"

#include <algorithm>

namespace gen {

Bitmap DrawIcon(int size, const std::vector<IconPart>& parts, float outline) {
    Bitmap bitmap(size, size);
    const float scale = 2.f / size;
    // Distance to all parts joined, each grown by its outline if it has one, so the shadow follows
    // the outlined silhouette.
    auto whole = [&](Vec q) {
        float d = 1e9f;
        for (const auto& part : parts) d = std::min(d, part.shape(q) - (part.outline ? outline : 0));
        return d;
    };
    bitmap.Paint([&](Vec px) {
        Vec q{px.x * scale - 1, px.y * scale - 1};
        Rgba colour;
        // Soft shadow below the whole icon.
        float shadow = whole({q.x, q.y - 0.06f});
        if (shadow < 0.06f) colour = {0, 0, 0, 0.32f * Smoothstep(0.06f, -0.04f, shadow)};
        for (const auto& part : parts) {
            float d = part.shape(q);
            if (part.outline && d <= outline)
                colour = Over(WithAlpha(Shade(part.bottom, 0.45f), part.bottom.a), colour);
            if (d > 0) continue;
            // The gradient spans the whole icon, not the part: at y = 0 it is half way between the
            // two colours.
            Rgba fill = part.paint ? part.paint(q) : Mix(part.top, part.bottom, (q.y + 1) / 2);
            // Light catches the upper edge of every part.
            if (part.shape({q.x, q.y - 0.07f}) > 0) fill = Shade(fill, 1.35f);
            colour = Over(fill, colour);
        }
        return colour;
    });
    return bitmap;
}

}  // namespace gen
