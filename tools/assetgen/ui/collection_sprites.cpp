// The collection screens' own sprites: the price icons and the button faces of the skill and gift cells.
// The skin pictures and the skill and gift icons come from the skin and play-icon families.
#include "ui/collection_sprites.h"

#include <array>
#include <cmath>
#include <string>

#include "draw/Button.h"
#include "draw/Icon.h"

namespace gen {
namespace {

using V = std::vector<Vec>;
constexpr int kIcon = 128;

void AddPriceAndButtons(AtlasPacker& atlas) {
    const Rgba gold = Hex(0xFFE066), amber = Hex(0xF0A000);
    atlas.Add("i_coin", DrawIcon(96, {{[](Vec p) {
                                           return Circle(p, {0, 0}, 0.82f);
                                       },
                                       gold, amber},
                                      {[](Vec p) {
                                           return Ring(p, {0, 0}, 0.58f, 0.05f);
                                       },
                                       Hex(0xE69500), Hex(0xC77800), false},
                                      {[](Vec p) {
                                           return Star(p, {0, 0.02f}, 0.38f, 0.17f, 5);
                                       },
                                       Hex(0xFFF4B8), gold, false}}));
    atlas.Add(
        "i_diamond",
        DrawIcon(
            96, {{[](Vec p) {
                      return Polygon(
                          p, V{{-0.5f, -0.6f}, {0.5f, -0.6f}, {0.88f, -0.18f}, {0, 0.85f}, {-0.88f, -0.18f}});
                  },
                  Hex(0xA8F7FF), Hex(0x1C9FE0)},
                 {[](Vec p) {
                      return Polygon(p, V{{-0.5f, -0.6f}, {0, -0.18f}, {-0.88f, -0.18f}});
                  },
                  Hex(0xE8FDFF), Hex(0xB8F4FF), false},
                 {[](Vec p) {
                      return Polygon(p, V{{0, -0.18f}, {0.88f, -0.18f}, {0, 0.85f}});
                  },
                  Hex(0x3FB6F0), Hex(0x1580C8), false}}));
    const std::array<int, 4> border{52, 48, 52, 56};
    atlas.Add("i_lock", Button(0x98A2B0), border);      // locked, not affordable
    atlas.Add("i_select", Button(0x3D8EF0), border);    // owned, or a gift to upgrade
    atlas.Add("i_maxlevel", Button(0xFFB52E), border);  // affordable now, or at the highest level
}

}  // namespace

void AddCollectionSprites(AtlasPacker& atlas) {
    AddPriceAndButtons(atlas);
}

}  // namespace gen
