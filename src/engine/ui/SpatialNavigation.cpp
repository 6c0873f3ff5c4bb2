#include "engine/ui/SpatialNavigation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace eng {
namespace {

bool Horizontal(NavDirection d) {
    return d == NavDirection::Left || d == NavDirection::Right;
}

bool Overlap(const NavRect& a, const NavRect& b) {
    return a.Left() < b.Right() && b.Left() < a.Right() && a.Top() < b.Bottom() && b.Top() < a.Bottom();
}

// `to`'s centre is beyond `from`'s leading edge, so a control beside the focused one is never "above" it
// just because it starts a little higher; a control lying over part of the focused one needs only its
// centre beyond the focused one's centre, or no arrow would ever reach it.
bool Beyond(const NavRect& from, const NavRect& to, NavDirection d) {
    const bool over = Overlap(from, to);
    switch (d) {
        case NavDirection::Left:
            return to.CentreX() <= from.Left() || (over && to.CentreX() < from.CentreX());
        case NavDirection::Right:
            return to.CentreX() >= from.Right() || (over && to.CentreX() > from.CentreX());
        case NavDirection::Up:
            return to.CentreY() <= from.Top() || (over && to.CentreY() < from.CentreY());
        case NavDirection::Down:
            return to.CentreY() >= from.Bottom() || (over && to.CentreY() > from.CentreY());
    }
    return false;
}

// Gap from `from`'s leading edge to `to`'s near edge, along the direction.
float MajorDistance(const NavRect& from, const NavRect& to, NavDirection d) {
    float gap = 0;
    switch (d) {
        case NavDirection::Left:
            gap = from.Left() - to.Right();
            break;
        case NavDirection::Right:
            gap = to.Left() - from.Right();
            break;
        case NavDirection::Up:
            gap = from.Top() - to.Bottom();
            break;
        case NavDirection::Down:
            gap = to.Top() - from.Bottom();
            break;
    }
    return std::max(0.0f, gap);
}

// From `from`'s centre to `to`'s centre along the direction, and from `from`'s centre to `to`'s nearest
// edge sideways (0 when the centre line meets it): the cone's two sides.
float Ahead(const NavRect& from, const NavRect& to, NavDirection d) {
    return Horizontal(d) ? std::abs(to.CentreX() - from.CentreX()) : std::abs(to.CentreY() - from.CentreY());
}
float Aside(const NavRect& from, const NavRect& to, NavDirection d) {
    const float centre = Horizontal(d) ? from.CentreY() : from.CentreX();
    const float low = Horizontal(d) ? to.Top() : to.Left();
    const float high = Horizontal(d) ? to.Bottom() : to.Right();
    return std::max({0.0f, low - centre, centre - high});
}

float MinorDistance(const NavRect& from, const NavRect& to, NavDirection d) {
    return Horizontal(d) ? std::abs(from.CentreY() - to.CentreY()) : std::abs(from.CentreX() - to.CentreX());
}

float WeightedDistance(const NavRect& from, const NavRect& to, NavDirection d) {
    const float major = MajorDistance(from, to, d);
    const float minor = MinorDistance(from, to, d);
    return 13 * major * major + minor * minor;
}

// In the beam first; then, in the beam, the nearest along the direction (ties: the less sideways one);
// out of it, the least weighted distance.
bool Better(const NavRect& from, const NavRect& a, const NavRect& b, NavDirection d) {
    const bool aInBeam = InBeam(from, a, d);
    const bool bInBeam = InBeam(from, b, d);
    if (aInBeam != bInBeam) return aInBeam;
    if (aInBeam) {
        const float majorA = MajorDistance(from, a, d), majorB = MajorDistance(from, b, d);
        if (majorA != majorB) return majorA < majorB;
        return MinorDistance(from, a, d) < MinorDistance(from, b, d);
    }
    return WeightedDistance(from, a, d) < WeightedDistance(from, b, d);
}

}  // namespace

bool InBeam(const NavRect& from, const NavRect& to, NavDirection d) {
    if (Horizontal(d)) return to.Bottom() > from.Top() && to.Top() < from.Bottom();
    return to.Right() > from.Left() && to.Left() < from.Right();
}

bool InDirection(const NavRect& from, const NavRect& to, NavDirection d) {
    if (!Beyond(from, to, d)) return false;
    return InBeam(from, to, d) || Aside(from, to, d) <= Ahead(from, to, d);
}

std::optional<size_t> NearestInDirection(const NavRect& from, std::span<const NavRect> candidates,
                                         NavDirection direction) {
    std::optional<size_t> best;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (!InDirection(from, candidates[i], direction)) continue;
        if (!best || Better(from, candidates[i], candidates[*best], direction)) best = i;
    }
    return best;
}

std::vector<size_t> ReadingOrder(std::span<const NavRect> rects) {
    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return rects[a].CentreY() < rects[b].CentreY(); });
    // A row: rectangles whose centres lie inside the first one's height, or inside their own.
    std::vector<size_t> result;
    result.reserve(order.size());
    for (size_t start = 0; start < order.size();) {
        const NavRect& first = rects[order[start]];
        size_t end = start + 1;
        while (end < order.size()) {
            const NavRect& next = rects[order[end]];
            const bool sameRow = next.CentreY() < first.Bottom() || first.CentreY() > next.Top();
            if (!sameRow) break;
            ++end;
        }
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(start),
                         order.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](size_t a, size_t b) { return rects[a].CentreX() < rects[b].CentreX(); });
        result.insert(result.end(), order.begin() + static_cast<std::ptrdiff_t>(start),
                      order.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    return result;
}

std::optional<size_t> ReadingNeighbour(size_t from, std::span<const NavRect> rects, bool forward) {
    if (from >= rects.size()) return std::nullopt;
    const std::vector<size_t> order = ReadingOrder(rects);
    const size_t at = static_cast<size_t>(std::find(order.begin(), order.end(), from) - order.begin());
    if (forward) return at + 1 < order.size() ? std::optional(order[at + 1]) : std::nullopt;
    return at > 0 ? std::optional(order[at - 1]) : std::nullopt;
}

std::optional<size_t> Navigate(size_t from, std::span<const NavRect> rects, NavDirection direction) {
    if (from >= rects.size()) return std::nullopt;
    std::vector<NavRect> others;
    std::vector<size_t> index;
    for (size_t i = 0; i < rects.size(); ++i) {
        if (i == from) continue;
        others.push_back(rects[i]);
        index.push_back(i);
    }
    if (auto nearest = NearestInDirection(rects[from], others, direction)) return index[*nearest];
    return std::nullopt;
}

}  // namespace eng
