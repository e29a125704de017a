#include "app/desktop/mapview/mapGeometry.h"

namespace {

int mapAxis(int v, int fromLo, int fromHi, int toLo, int toHi) {
    if (fromHi == fromLo) return toLo;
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
