/*
 * Implements the rectangle helpers longer than one line, and the PrintTo overloads that write
 * points, rectangles and sizes as text.
 */
#include "app/common/logic/PixelGeometry.h"

#include <algorithm>
#include <ostream>

pxRect_S pxRect_S::Normalized() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

pxRect_S pxRect_S::Union(const pxRect_S& other) const {
    if (other.IsEmpty()) return *this;
    if (IsEmpty()) return other;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

// The corners may come in any order: (5, 1) and (2, 3) give {2, 1, 5, 3}.
pxRect_S pxRectOfPoints(pxPoint_S a, pxPoint_S b) { return pxRect_S{a.x, a.y, b.x, b.y}.Normalized(); }

pxRect_S pxCenteredRect(int cx, int cy, int width, int height) {
    // Both halves truncate, so an odd size loses a pixel: width 5 at cx 10 gives left 8 and right
    // 12, width 4.
    return {cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2};
}

void PrintTo(const pxPoint_S& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
void PrintTo(const pxRect_S& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
void PrintTo(const pxSize_S& s, std::ostream* os) { *os << s.width << " x " << s.height; }
