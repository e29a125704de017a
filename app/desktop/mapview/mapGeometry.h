// Client points and rectangles of the map views, and the linear mapping between two rectangles
// that every conversion of a map view goes through. Coordinates are whole pixels; every
// conversion truncates toward zero, as the views always have, so a point left of the origin
// at -0.5 lands on 0 and not on -1.
#pragma once

#include "app/common/logic/PixelGeometry.h"

// The map view's names for the shared pixel types.
using mvPoint_S = pxPoint_S;
using mvSize_S = pxSize_S;
using mvRect_S = pxRect_S;

// The rectangle with corners a and b, normalised.
inline mvRect_S mvRectOfPoints(mvPoint_S a, mvPoint_S b) { return pxRectOfPoints(a, b); }
// The rectangle of the given size centred on (cx, cy), halves truncated toward zero.
inline mvRect_S mvCenteredRect(int cx, int cy, int width, int height) { return pxCenteredRect(cx, cy, width, height); }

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


// Along an axis where the whole imageWidth x imageHeight image, seen with factor f, fits into the
// visible rectangle's size (the client's), the rectangle is centred on the image: a map smaller
// than the window sits in its middle and does not move along that axis. Other axes, and a
// view without image (a size of 0), keep the rectangle as it is.
mvRect_S mvCentreFittingAxes(const mvRect_S& visible, float f, int imageWidth, int imageHeight);
