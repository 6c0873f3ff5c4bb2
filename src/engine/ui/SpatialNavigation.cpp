#include "engine/ui/SpatialNavigation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace eng {
namespace {

bool Horizontal(NavDirection d) {
    return d == NavDirection::Left || d == NavDirection::Right;
}

// `to` lies in the direction from `from`: its centre is beyond `from`'s leading edge, so a control beside
// the focused one is never "above" it just because it starts a little higher.
bool IsCandidate(const NavRect& from, const NavRect& to, NavDirection d) {
    switch (d) {
        case NavDirection::Left:
            return to.CentreX() <= from.Left();
        case NavDirection::Right:
            return to.CentreX() >= from.Right();
        case NavDirection::Up:
            return to.CentreY() <= from.Top();
        case NavDirection::Down:
            return to.CentreY() >= from.Bottom();
    }
    return false;
}

// The two share a row (moving sideways) or a column (moving up or down).
bool InBeam(const NavRect& from, const NavRect& to, NavDirection d) {
    if (Horizontal(d)) return to.Bottom() > from.Top() && to.Top() < from.Bottom();
    return to.Right() > from.Left() && to.Left() < from.Right();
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

std::optional<size_t> NearestInDirection(const NavRect& from, std::span<const NavRect> candidates,
                                         NavDirection direction) {
    std::optional<size_t> best;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (!IsCandidate(from, candidates[i], direction)) continue;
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

std::optional<size_t> Navigate(size_t from, std::span<const NavRect> rects, NavDirection direction) {
    if (from >= rects.size() || rects.size() < 2) return std::nullopt;
    std::vector<NavRect> others;
    std::vector<size_t> index;
    for (size_t i = 0; i < rects.size(); ++i) {
        if (i == from) continue;
        others.push_back(rects[i]);
        index.push_back(i);
    }
    if (auto nearest = NearestInDirection(rects[from], others, direction)) return index[*nearest];
    const std::vector<size_t> order = ReadingOrder(rects);
    const size_t at = static_cast<size_t>(std::find(order.begin(), order.end(), from) - order.begin());
    const bool forward = direction == NavDirection::Right || direction == NavDirection::Down;
    const size_t n = order.size();
    return order[forward ? (at + 1) % n : (at + n - 1) % n];
}

}  // namespace eng
