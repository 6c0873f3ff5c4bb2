// The outline drawn around a text's glyphs, made from the glyphs' own coverage: every pixel takes the
// strongest coverage within `radius` pixels of it (a disc with a one-pixel soft rim), which reads as a
// stroke of that width around each glyph. Growing the finished block costs a few flat passes over its
// pixels, where stroking every glyph's curves anew (and flushing the font's glyph cache twice to do it)
// cost most of the time of rasterising an outlined text.
//
// LIMITATIONS: corners of the stroke are always round; radii above 32 pixels are taken as 32.
// DEPENDENCIES: none.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// One 8-bit coverage value a pixel, rows top to bottom.
struct CoveragePlane {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

// The coverage grown by `radius` pixels: (width + 2 radius) x (height + 2 radius), the input's pixel (x, y)
// at (x + radius, y + radius). A radius of 0 or less gives a copy.
CoveragePlane GrowCoverage(const CoveragePlane& in, int radius);

}  // namespace eng
