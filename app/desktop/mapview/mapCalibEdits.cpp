/*
 * Adds and deletes a map's calibration points and rewrites the map's POI longitudes, latitudes and
 * extent from the view's calibration table. Each edit opens one store change, writes the record,
 * updates the view's table, recomputes and commits. The view then hears EditDone, or EditFailed
 * when a step fails. RecalcPOILatLong computes every value before it writes any.
 */
#include "app/desktop/mapview/mapCalibEdits.h"

#include <string>
#include <vector>

#include "app/desktop/mapview/kwnObjHdl.h"
#include "app/desktop/mapview/AreaMapWnd.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuWString.h"

kwnCalibPntRec_S* mapCalibEdits_C::AddCalibPnt(mvPoint_S image, std::u16string_view name, double longitude,
                                               double latitude) {
    AreaMapWnd_V& v = view_.MapView();
    kwnCalibPntRec_S* point = nullptr;
    // The new point, the POIs it moves and the extent are one change.
    kwnPrjDB_S* prj = v.Env().GetPrjDB();
    // A store is used only with an open project and a map record. Without one, nothing is written,
    // point stays null and only the view's table takes the point.
    kwnDB_S* db = kwnIsOpen(prj) && v.GetMapRec() ? prj->db.get() : nullptr;
    kwnChange_C change(db);
    if (db) {
        if (!change.Begin()) {
            view_.EditFailed(db);
            return nullptr;
        }
        const std::u16string text(name);
        point = kwnNewCalibPnt(db, text.c_str(), v.GetMapRec(), {image.x, image.y}, {longitude, latitude});
        if (!point) {
            change.Commit();
            view_.EditFailed(db);
            return nullptr;
        }
    }
    // The table changes only after the record is written. The recalculation's result is not
    // checked: with under two points or a table that cannot convert, the stored positions simply
    // stay.
    v.Calibration().AddPnt(image.x, image.y, longitude, latitude);
    RecalcPOILatLong();
    if (db && !change.Commit()) {
        view_.EditFailed(db);
        return nullptr;
    }
    view_.EditDone(point);
    return point;
}

void mapCalibEdits_C::OnAddCalibPntHere() {
    AreaMapWnd_V& v = view_.MapView();
    mapCalibPntInput_S in;
    // The dialog and the stored point work in image pixels, not in the context menu's client
    // pixels.
    in.pixel = v.Viewport().ClientToImage(view_.ContextPoint());
    if (!view_.RunCalibPntDialog(in)) return;
    // Calibration points are shown from here on, before the add and whatever its outcome, so the
    // new point is visible.
    v.Env().ViewOptions().showCalibPoint = true;
    AddCalibPnt(in.pixel, in.name, in.longitude, in.latitude);
}

void mapCalibEdits_C::OnDeleteCalibPnt() {
    kwnRec_S* selected = view_.Selected();
    if (!selected || selected->objType != kwnObjCP) return;
    auto h = kwnCreateObjHdl(selected);
    if (!view_.AskYesNo(vuFormat(u"Are you sure you want to delete %s?", h->GetName()))) return;
    DeleteCalibPnt(static_cast<kwnCalibPntRec_S*>(selected));
}

void mapCalibEdits_C::DeleteCalibPnt(kwnCalibPntRec_S* point) {
    if (!point) return;
    AreaMapWnd_V& v = view_.MapView();
    // The point, the POIs it moves and the extent are one change.
    kwnDB_S* db = kwnLiveRecDB(point);
    kwnChange_C change(db);
    if (db && !change.Begin()) {
        view_.EditFailed(db);
        return;
    }
    // The pixel is read before the record is deleted, since RemovePnt finds the table's entry by
    // that pixel.
    const kwnPixel_S px = kwnGetCalibPntPixel(point);
    if (db && !kwnDeleteObj(point)) {
        change.Commit();
        view_.EditFailed(db);
        return;
    }
    v.Calibration().RemovePnt(px.x, px.y);
    // For example, deleting one of two points leaves one, and the map counts as uncalibrated.
    const bool uncalibrated = v.Calibration().GetCount() < 2;
    if (uncalibrated) {
        // The POIs keep their last longitudes and latitudes.
        if (v.GetMapRec() && kwnLiveRecDB(v.GetMapRec())) kwnSetMapExtent(v.GetMapRec(), kwnMapExtent_S());
    } else {
        RecalcPOILatLong();
    }
    if (db && !change.Commit()) {
        view_.EditFailed(db);
        return;
    }
    // Letting go comes after the commit, so the selection passed to EditDone no longer names the
    // deleted point.
    view_.LetGo(point);
    if (uncalibrated) v.Env().Panes().ProjectTree().SetMapCalibratedMark(v.GetMapRec(), false);
    view_.EditDone(view_.Selected());
}

bool mapCalibEdits_C::RecalcPOILatLong() {
    AreaMapWnd_V& v = view_.MapView();
    kwnMapRec_S* map = v.GetMapRec();
    if (!map || v.Calibration().GetCount() < 2) return false;
    // A table that does not solve (or solves into numbers that are not finite) would write
    // garbage into every POI: the stored positions stay.
    if (!v.CanConvertGeo()) return false;
    kwnObjList_S list;
    kwnGetMapPois(map, &list);
    const std::vector<kwnPoiRec_S*> pois = kwnListRecs<kwnPoiRec_S>(list);
    std::vector<kwnLonLat_S> fresh;
    fresh.reserve(pois.size());
    // Every POI is converted first; one non-finite result returns before anything is written.
    for (kwnPoiRec_S* poi : pois) {
        const kwnPixel_S px = kwnGetPoiPixel(poi);
        fresh.push_back(mvImageToLatLong(v.Calibration(), {px.x, px.y}));
        if (!fresh.back().IsFinite()) return false;
    }
    // The extent covers the loaded image, or the record's stored size when no image is loaded.
    const int w = v.Viewport().HasImage() ? v.Viewport().ImageWidth() : map->fMapWidth;
    const int h = v.Viewport().HasImage() ? v.Viewport().ImageHeight() : map->fMapHeight;
    const kwnMapExtent_S extent = mvImageRectToGeoQuad(v.Calibration(), mvRect_S{0, 0, w, h}.Normalized());
    if (!extent.IsFinite() || extent.IsEmpty()) return false;
    std::vector<kwnPoiLonLat_S> positions;
    positions.reserve(pois.size());
    for (size_t i = 0; i < pois.size(); ++i) positions.push_back({pois[i], fresh[i]});
    // All or nothing: when a write fails, memory and file keep the previous calibration.
    if (!kwnSetMapCalibration(map, positions, extent)) return false;
    v.Env().Panes().ProjectTree().SetMapCalibratedMark(map, true);
    // An open Global Map rebuilds its calibration; otherwise a project with a global map opens its
    // view.
    if (AreaMapWnd_V* global = v.Env().Shared().globalMapView) {
        global->BuildGlobalCalibration();
    } else if (kwnPrjDB_S* prj = v.Env().GetPrjDB(); prj && prj->globalMap) {
        v.Env().OpenGlobalMapView();
    }
    return true;
}
