// The outline grown from a text's coverage: a stroke of the asked width all round, as anti-aliased as the
// glyphs it comes from.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/TextOutline.h"

namespace {

eng::CoveragePlane Plane(int w, int h, uint8_t value = 0) {
    return {w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, value)};
}

uint8_t At(const eng::CoveragePlane& p, int x, int y) {
    return p.alpha[static_cast<size_t>(y) * p.width + x];
}

TEST(TextOutlineTest, ADotGrowsIntoADiscOfTheRadius) {
    for (int radius : {1, 2, 3, 5}) {
        SCOPED_TRACE(radius);
        eng::CoveragePlane dot = Plane(1, 1, 255);
        const eng::CoveragePlane grown = eng::GrowCoverage(dot, radius);
        ASSERT_EQ(grown.width, 1 + 2 * radius);
        ASSERT_EQ(grown.height, 1 + 2 * radius);
        for (int y = 0; y < grown.height; ++y)
            for (int x = 0; x < grown.width; ++x) {
                const double d = std::hypot(x - radius, y - radius);
                if (d <= radius) {
                    EXPECT_EQ(At(grown, x, y), 255) << x << "," << y;
                }
                if (d >= radius + 1) {
                    EXPECT_EQ(At(grown, x, y), 0) << x << "," << y;
                }
            }
    }
}

TEST(TextOutlineTest, AnEdgeMovesOutByTheRadiusKeepingItsSoftness) {
    // A vertical edge: solid, then a half-covered pixel, then clear.
    eng::CoveragePlane edge = Plane(8, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 3; ++x) edge.alpha[y * 8 + x] = 255;
        edge.alpha[y * 8 + 3] = 128;
    }
    const eng::CoveragePlane grown = eng::GrowCoverage(edge, 2);
    const int y = 4;  // the middle row of the grown plane
    // The input's x is at x + 2; its edge pixel (x = 3) moves two further out, to 7.
    EXPECT_EQ(At(grown, 6, y), 255);
    EXPECT_EQ(At(grown, 7, y), 128);
    EXPECT_EQ(At(grown, 8, y), 0);
}

TEST(TextOutlineTest, NoRadiusCopiesAndOddSizesAreSafe) {
    eng::CoveragePlane p = Plane(3, 2);
    p.alpha = {1, 2, 3, 4, 5, 6};
    const eng::CoveragePlane same = eng::GrowCoverage(p, 0);
    EXPECT_EQ(same.alpha, p.alpha);
    EXPECT_EQ(eng::GrowCoverage(p, -4).alpha, p.alpha);
    const eng::CoveragePlane empty = eng::GrowCoverage(Plane(0, 0), 3);
    EXPECT_EQ(empty.width, 6);
    EXPECT_EQ(empty.alpha.size(), 36u);
    EXPECT_EQ(eng::GrowCoverage(p, 1000).width, 3 + 2 * 32);  // the largest radius
}

}  // namespace
