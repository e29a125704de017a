/*
 * Converts points between two rectangles by a linear map per axis, and adjusts view rectangles
 * against an image's size. mapAxis does the arithmetic; MapRectToRect applies it to x and y, and
 * RectToMapRect reverses a mapping by swapping the rectangles. The scroll clamp and the centring
 * work in image pixels, with f turning client sizes into image sizes.
 */
#include "app/desktop/mapview/mapGeometry.h"

namespace {

int mapAxis(int v, int fromLo, int fromHi, int toLo, int toHi) {
    // A zero-width source would divide by zero, so every value maps onto toLo.
    if (fromHi == fromLo) return toLo;
    // Example: v=5 on 0..10 onto 0..100 gives 50.
    const long double t = static_cast<long double>(toHi - toLo) * (static_cast<long double>(v) - fromLo) /
                              static_cast<long double>(fromHi - fromLo) +
                          toLo;
    // Truncation toward zero; a result beyond int (a hostile size) is held at the limit.
    if (!(t > -2147483647.0L)) return -2147483647;
    if (!(t < 2147483647.0L)) return 2147483647;
    return static_cast<int>(t);
}

}  // namespace

mvPoint_S MapRectToRect(mvPoint_S p, const mvRect_S& from, const mvRect_S& to) {
    return {mapAxis(p.x, from.left, from.right, to.left, to.right),
            mapAxis(p.y, from.top, from.bottom, to.top, to.bottom)};
}

mvPoint_S RectToMapRect(mvPoint_S p, const mvRect_S& to, const mvRect_S& from) {
    return MapRectToRect(p, to, from);
}

void mvClampScrollStep(const mvRect_S& visible, float f, int imageWidth, int imageHeight, mvPoint_S* s) {
    const mvRect_S r = visible.Offset(s->x, s->y);
    // Shown area in image pixels: a 100-pixel-wide client at f=2 covers 200.
    const int w = static_cast<int>((r.right - r.left) * f);
    const int h = static_cast<int>((r.bottom - r.top) * f);
    const int x0 = (r.left + r.right) / 2 - w / 2, x1 = x0 + w;
    const int y0 = (r.top + r.bottom) / 2 - h / 2, y1 = y0 + h;
    // With w=200, x0=-150 lies past -100, so a leftward step is zeroed.
    if (s->x < 0 && x0 < -(w / 2)) s->x = 0;
    if (s->x > 0 && x1 > imageWidth + w / 2) s->x = 0;
    if (s->y < 0 && y0 < -(h / 2)) s->y = 0;
    if (s->y > 0 && y1 > imageHeight + h / 2) s->y = 0;
}

mvRect_S mvCentreFittingAxes(const mvRect_S& visible, float f, int imageWidth, int imageHeight) {
    // Fit checks compare against truncated scaled sizes.
    if (imageWidth <= 0 || imageHeight <= 0) return visible;
    const bool fitsX = imageWidth <= static_cast<int>(visible.Width() * f);
    const bool fitsY = imageHeight <= static_cast<int>(visible.Height() * f);
    if (!fitsX && !fitsY) return visible;
    return mvCenteredRect(fitsX ? imageWidth / 2 : visible.CenterX(), fitsY ? imageHeight / 2 : visible.CenterY(),
                          visible.Width(), visible.Height());
}
