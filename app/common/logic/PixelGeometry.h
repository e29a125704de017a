// Points, sizes and rectangles in whole pixels, as both programs' map views, their overlay
// buttons and the saved window placements use them.
//
// A rectangle keeps its four edges; right and bottom are exclusive as client areas go
// (Contains), while conversions treat the edges as plain numbers. Halves truncate toward zero.
#pragma once

#include <iosfwd>

struct pxPoint_S {
    int x = 0;
    int y = 0;
    friend bool operator==(const pxPoint_S&, const pxPoint_S&) = default;
};

struct pxSize_S {
    int width = 0;
    int height = 0;
    friend bool operator==(const pxSize_S&, const pxSize_S&) = default;
};

struct pxRect_S {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive

    // The rectangle at (x, y) of the given size.
    static pxRect_S At(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // No area (also a reversed rectangle).
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Centre with halves truncated toward zero.
    int CenterX() const { return (left + right) / 2; }
    int CenterY() const { return (top + bottom) / 2; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Contains(pxPoint_S p) const { return Contains(p.x, p.y); }
    pxRect_S Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // Left <= right and top <= bottom.
    pxRect_S Normalized() const;
    // The smallest rectangle holding both; an empty one is ignored.
    pxRect_S Union(const pxRect_S& other) const;
    friend bool operator==(const pxRect_S&, const pxRect_S&) = default;
};

// The rectangle with corners a and b, normalised.
pxRect_S pxRectOfPoints(pxPoint_S a, pxPoint_S b);
// The rectangle of the given size centred on (cx, cy), halves truncated toward zero.
pxRect_S pxCenteredRect(int cx, int cy, int width, int height);

void PrintTo(const pxPoint_S& p, std::ostream* os);
void PrintTo(const pxRect_S& r, std::ostream* os);
void PrintTo(const pxSize_S& s, std::ostream* os);
