// The account family of the "UI" atlas: the white text box of the login, registration and redeem-code
// forms (a 9-slice with a soft blue rim and a faint inner shade along its top, so a box reads as a place
// to type), the person icon beside the user-name boxes, and the white card a QR code sits on (the code
// brings its own quiet zone, so a phone's camera finds it).
#include "draw/AtlasPacker.h"
#include "draw/Icon.h"
#include "ui/UiAtlas.h"

namespace gen {
namespace {

Bitmap InputBox() {
    const int s = 128;
    const float r = 30;
    Bitmap b(s, s);
    b.Paint([&](Vec p) {
        Rgba c;
        float outer = Box(p, {64, 64}, {60, 60}, r);
        if (outer <= 0) c = Hex(0x9CB7E0);
        if (outer <= -4) {
            Rgba face = Hex(0xFFFFFF);
            // Inner shade under the top rim: the box looks sunk into the panel.
            float fromTop = p.y - 8;
            if (fromTop < 14) face = Mix(Hex(0xE3EBF7), face, fromTop / 14);
            c = Over(face, c);
        }
        return c;
    });
    return b;
}

Bitmap QrCard() {
    const int s = 128;
    const float r = 22;
    Bitmap b(s, s);
    b.Paint([&](Vec p) {
        Rgba c;
        float shadow = Box(p, {64, 67}, {60, 58}, r);
        if (shadow < 3) c = {0, 0, 0, 0.2f * Smoothstep(3, -3, shadow)};
        float d = Box(p, {64, 63}, {60, 59}, r);
        if (d <= 0) c = Over(Hex(0xD5DCE8), c);
        if (d <= -3) c = Over(Hex(0xFFFFFF), c);
        return c;
    });
    return b;
}

Bitmap UserIcon() {
    return DrawIcon(128, {{[](Vec p) {
                               float shoulders = Intersect(Circle(p, {0, 0.98f}, 0.72f), p.y - 0.8f);
                               return shoulders;
                           },
                           Hex(0x7FB6FF), Hex(0x3A6FD0)},
                          {[](Vec p) {
                               return Circle(p, {0, -0.3f}, 0.36f);
                           },
                           Hex(0x9FCBFF), Hex(0x4A82E0)}});
}

}  // namespace

void AddAccountSprites(AtlasPacker& atlas) {
    atlas.Add("input_box", InputBox(), std::array<int, 4>{40, 40, 40, 40});
    atlas.Add("qr_card", QrCard(), std::array<int, 4>{36, 36, 36, 36});
    atlas.Add("icon_user", UserIcon());
}

}  // namespace gen
