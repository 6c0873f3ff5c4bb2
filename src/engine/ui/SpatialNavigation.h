// Where an arrow key moves the focus among the controls on screen, from their rectangles alone. A control
// lies in the arrow's direction when its centre is beyond the focused control's leading edge (for one
// lying over part of the focused control: beyond its centre) and it is within reach: it shares a row (Left,
// Right) or a column (Up, Down) with the focused control, its "beam", or it lies off to the side by no more
// than it lies ahead (a 90-degree cone, measured from the focused control's centre to the control's nearest
// edge). One in the beam wins over any off to the side, the nearest along the arrow first; without one in the
// beam, the nearest off to the side wins, its distance along the arrow weighing thirteen times its sideways
// offset (squared), so the move feels straight. When nothing lies in that direction the focus stays: it never
// wraps round or jumps across the screen.
//
// Example, three buttons in window pixels (y down): A (0,0 100x50), B (200,0 100x50), C (0,100 250x50).
// From A, Right goes to B, Down to C; from B, Down goes to C (in its column), Right goes nowhere; from C,
// Up goes to A (both are in its column, equally near; A is less to the side), Down goes nowhere.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace eng {

enum class NavDirection { Left, Right, Up, Down };

// A control's rectangle in window pixels, y down.
struct NavRect {
    float x = 0, y = 0, w = 0, h = 0;
    float Left() const { return x; }
    float Right() const { return x + w; }
    float Top() const { return y; }
    float Bottom() const { return y + h; }
    float CentreX() const { return x + w / 2; }
    float CentreY() const { return y + h / 2; }
};

// The candidate nearest to `from` in `direction` (by the rules above), or none.
std::optional<size_t> NearestInDirection(const NavRect& from, std::span<const NavRect> candidates,
                                         NavDirection direction);

// Indices of `rects` in reading order: rows by their vertical overlap, top first; each row left to right.
std::vector<size_t> ReadingOrder(std::span<const NavRect> rects);

// `to` lies in `direction` from `from` and within reach (the rules above).
bool InDirection(const NavRect& from, const NavRect& to, NavDirection direction);
// `to` shares `from`'s row (moving sideways) or column (moving up or down).
bool InBeam(const NavRect& from, const NavRect& to, NavDirection direction);

// The next (or, not `forward`, the previous) of `rects[from]` in reading order; none at the ends. A screen
// that keeps one pair of arrows for itself walks its controls with the other pair this way.
std::optional<size_t> ReadingNeighbour(size_t from, std::span<const NavRect> rects, bool forward);

// Where the focus goes from `rects[from]`: the nearest in the direction, or none.
std::optional<size_t> Navigate(size_t from, std::span<const NavRect> rects, NavDirection direction);

}  // namespace eng
