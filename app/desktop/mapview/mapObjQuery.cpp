/*
 * Answers which project objects a map view shows and which one lies under the pointer, searching
 * the project database by an image rectangle. On a calibrated map that can convert coordinates,
 * the rectangle is searched both as a geographic quad and in this map's pixels; the geographic
 * results keep other maps' objects only, except on the global map, which keeps all of them and
 * skips the pixel search. HitTest runs that search on a box around the pointer and keeps the shown
 * object nearest in image pixels.
 */
#include "app/desktop/mapview/mapObjQuery.h"

#include <climits>

#include "app/desktop/mapview/AreaMapWnd.h"
#include "app/desktop/mapview/kwnObjHdl.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnSearch.h"

bool mapObjQuery_C::IsObjShown(kwnRec_S* rec) {
    if (!rec) return false;
    const ViewOptions_S& o = view_.Env().ViewOptions();
    if (rec->objType == kwnObjCP)
        return o.showCalibPoint && kwnGetCalibPntMap(static_cast<kwnCalibPntRec_S*>(rec)) == view_.GetMapRec();
    if (rec->objType == kwnObjPOI)
        return o.showExternalPOI || kwnGetPoiMap(static_cast<kwnPoiRec_S*>(rec)) == view_.GetMapRec();
    return true;
}

mvPoint_S mapObjQuery_C::ObjImagePos(kwnObjHdl_V& h) {
    // Without calibration, or for this map's own object on a normal map, the stored pixel position
    // is used.
    if (view_.IsCalibrated() && (h.GetMap() != view_.GetMapRec() || view_.IsGlobalMap()))
        return mvLatLongToImage(view_.Calibration(), h.GetLatLong());
    return h.GetPixelPos();
}

void mapObjQuery_C::QueryObjects(const mvRect_S& image, std::vector<kwnRec_S*>& out) {
    out.clear();
    kwnPrjDB_S* prj = view_.Env().GetPrjDB();
    kwnMapRec_S* map = view_.GetMapRec();
    // With no map or no open project, out stays empty.
    if (!map || !kwnIsOpen(prj)) return;
    const mvRect_S r = image.Normalized();
    kwnObjFilter_S filter;
    filter.Set(kwnObjPOI, true);
    // Calibration points are only searched for while they are shown.
    filter.Set(kwnObjCP, view_.Env().ViewOptions().showCalibPoint);
    kwnObjList_S list;
    if (view_.IsCalibrated() && view_.CanConvertGeo()) {
        kwnSearchGeoObjs(mvImageRectToGeoQuad(view_.Calibration(), r), prj, nullptr, filter, &list);
        // The box search finds the objects of other maps; this map's own objects are found by
        // their pixels, which are what they are drawn by.
        kwnObjList_S own;
        kwnSearchMapObjs(map, prj, nullptr, {r.left, r.top, r.right, r.bottom}, filter, &own);
        for (kwnRec_S* rec : kwnListRecs(list)) {
            auto h = kwnCreateObjHdl(rec);
            // A record without a handle is skipped.
            if (h && (h->GetMap() != map || view_.IsGlobalMap())) out.push_back(rec);
        }
        // On the global map the geographic list already holds this map's objects, so adding the
        // pixel list would repeat them.
        if (!view_.IsGlobalMap()) {
            for (kwnRec_S* rec : kwnListRecs(own)) out.push_back(rec);
        }
        return;
    }
    kwnSearchMapObjs(map, prj, nullptr, {r.left, r.top, r.right, r.bottom}, filter, &list);
    out = kwnListRecs(list);
}

kwnRec_S* mapObjQuery_C::HitTest(mvPoint_S p) {
    // Example: a pointer at (100, 50) gives the client box (92, 42)-(108, 58), converted to image
    // coordinates.
    const mvRect_S box = view_.Viewport().ClientRectToImageRect({p.x - hitBox, p.y - hitBox, p.x + hitBox, p.y + hitBox});
    const mvPoint_S at = view_.Viewport().ClientToImage(p);
    std::vector<kwnRec_S*> found;
    QueryObjects(box, found);
    kwnRec_S* best = nullptr;
    // Squared image distances are compared in 64 bits, so no square root is needed.
    long long bestDist = LLONG_MAX;
    for (kwnRec_S* rec : found) {
        if (!IsObjShown(rec)) continue;
        auto h = kwnCreateObjHdl(rec);
        if (!h) continue;
        const mvPoint_S pos = ObjImagePos(*h);
        const long long dx = pos.x - at.x, dy = pos.y - at.y;
        const long long d = dx * dx + dy * dy;
        if (d < bestDist) {  // of equal distances the first found
            bestDist = d;
            best = rec;
        }
    }
    return best;
}
