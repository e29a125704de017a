/*
 * Computes where each calibrated map's picture lands on the global map's client area. The image
 * area is turned into a geographic extent through the global calibration, and each other view's
 * map extent is tested against it. The corners of each overlapping extent are projected through
 * the same calibration to image pixels and then to client pixels. The upright bounding box of
 * those corners, and its clip to the area, are returned.
 */
#include "app/desktop/mapview/globalMapPieces.h"

#include <algorithm>

#include "app/desktop/mapview/AreaMapWnd.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "base/projectdb/kwnObjMaps.h"

// The global view's own viewport supplies both the image area and the conversion back to client
// pixels.
std::vector<globalPiece_S> mapGlobalPieces(AreaMapWnd_V& global, const mvRect_S& area) {
    return mapGlobalPiecesFor(global, area, global.Viewport().ClientRectToImageRect(area).Normalized(),
                              [&global](mvPoint_S p) { return global.Viewport().ImageToClient(p); });
}

std::vector<globalPiece_S> mapGlobalPiecesFor(AreaMapWnd_V& global, const mvRect_S& area, const mvRect_S& imageArea,
                                              const std::function<mvPoint_S(mvPoint_S)>& toClient) {
    std::vector<globalPiece_S> out;
    if (!global.IsGlobalMap() || !global.Viewport().HasImage() || area.IsEmpty() || !global.CanConvertGeo()) return out;
    const kwnMapExtent_S shown = mvImageRectToGeoQuad(global.Calibration(), imageArea);
    for (AreaMapWnd_V* other : global.Env().GetMapViews()) {
        // Skips the global view itself, views without a map record, uncalibrated views and any
        // other global map.
        if (other == &global || !other->GetMapRec() || !other->IsCalibrated() || other->IsGlobalMap()) continue;
        const kwnMapExtent_S extent = kwnGetMapExtent(other->GetMapRec());
        if (!extent.Overlaps(shown)) continue;
        mvPoint_S q[4];
        mvGeoQuadToPixelQuad(global.Calibration(), extent, q);
        // Corners 0, 1 and 3 are used as top-left, bottom-left and top-right; corner 2 is not
        // read.
        const mvPoint_S tl = toClient(q[0]), bl = toClient(q[1]), tr = toClient(q[3]);
        // The corners are pixels of the box: it reaches one past the larger of each pair.
        const mvRect_S box{std::min(tl.x, bl.x), std::min(tl.y, tr.y), std::max(tr.x, tl.x) + 1,
                           std::max(bl.y, tl.y) + 1};
        const mvRect_S part{std::max(box.left, area.left), std::max(box.top, area.top),
                            std::min(box.right, area.right), std::min(box.bottom, area.bottom)};
        // Example: a box from 100 to 200 and an area from 150 to 400 give a part from 150 to 200.
        // A box wholly outside the area leaves an empty part and is skipped.
        if (box.IsEmpty() || part.IsEmpty()) continue;
        out.push_back({other, box, part});
    }
    return out;
}
