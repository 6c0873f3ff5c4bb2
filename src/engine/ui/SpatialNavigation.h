// Where an arrow key moves the focus among the controls on screen, from their rectangles alone. A control
// lies in the arrow's direction when its centre is beyond the focused control's leading edge. One that
// shares a row (Left, Right) or a column (Up, Down) with the focused control, its "beam", wins over any
// off to the side, the nearest along the arrow first; without one in the beam, the nearest off to the
// side wins, its distance along the arrow weighing thirteen times its sideways offset (squared), so the
// move feels straight.
// When nothing lies in that direction the focus flows in reading order instead (rows top to bottom, each
// left to right): Right and Down go to the next control, Left and Up to the previous one, wrapping round,
// so every control can be reached from any other even in a layout the geometry cannot walk.
//
// Example, three buttons in window pixels (y down): A (0,0 100x50), B (200,0 100x50), C (0,100 300x50).
// From A, Right goes to B, Down to C; from B, Down goes to C (in its column), Right finds nothing and
// flows on to C (the next in reading order); from C, Down wraps round to A.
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

// Where the focus goes from `rects[from]`: the nearest in the direction, else the reading-order neighbour
// (wrapping). None only when there is no other rectangle.
std::optional<size_t> Navigate(size_t from, std::span<const NavRect> rects, NavDirection direction);

}  // namespace eng
