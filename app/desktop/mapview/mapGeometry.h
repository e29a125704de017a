// Client points and rectangles of the map views, and the linear mapping between two rectangles
// that every conversion of a map view goes through. Coordinates are whole pixels; every
// conversion truncates toward zero, as the views always have, so a point left of the origin
// at -0.5 lands on 0 and not on -1.
#pragma once

#include <iosfwd>

struct mvPoint_S {
    int x = 0;
    int y = 0;
    friend bool operator==(const mvPoint_S&, const mvPoint_S&) = default;
};

struct mvSize_S {
    int width = 0;
    int height = 0;
    friend bool operator==(const mvSize_S&, const mvSize_S&) = default;
};

// Right and bottom are exclusive as client areas go, but the conversions treat the four edges
// as plain numbers: a rectangle maps its corners onto another rectangle's corners.
struct mvRect_S {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // No area (also a reversed rectangle).
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Centre with halves truncated toward zero.
    int CenterX() const { return (left + right) / 2; }
    int CenterY() const { return (top + bottom) / 2; }
    bool Contains(mvPoint_S p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    mvRect_S Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // Left <= right and top <= bottom.
    mvRect_S Normalized() const;
    // The smallest rectangle holding both; an empty one is ignored.
    mvRect_S Union(const mvRect_S& other) const;
    friend bool operator==(const mvRect_S&, const mvRect_S&) = default;
};

// The rectangle with corners a and b, normalised.
mvRect_S mvRectOfPoints(mvPoint_S a, mvPoint_S b);
// The rectangle of the given size centred on (cx, cy), halves truncated toward zero.
mvRect_S mvCenteredRect(int cx, int cy, int width, int height);

// Maps a point of rectangle from onto rectangle to, each coordinate linearly in extended
// precision and truncated toward zero:
//   x' = trunc((to.right - to.left) * (x - from.left) / (from.right - from.left) + to.left)
// A from-rectangle without width (or height) maps every x (or y) onto to.left (to.top).
mvPoint_S MapRectToRect(mvPoint_S point, const mvRect_S& from, const mvRect_S& to);
// The reverse: a point of rectangle to mapped back onto rectangle from.
mvPoint_S RectToMapRect(mvPoint_S point, const mvRect_S& to, const mvRect_S& from);

// The scroll clamp of the map views and the overview: a step of the visible rectangle (client
// size, centred in image pixels) seen with factor f (image pixels per client pixel) is dropped
// along an axis where the shown area would leave the imageWidth x imageHeight image by more
// than half its own size.
void mvClampScrollStep(const mvRect_S& visible, float f, int imageWidth, int imageHeight, mvPoint_S* step);

void PrintTo(const mvPoint_S& p, std::ostream* os);
void PrintTo(const mvRect_S& r, std::ostream* os);
void PrintTo(const mvSize_S& s, std::ostream* os);
