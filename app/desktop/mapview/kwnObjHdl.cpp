/*
 * Implements the handles for POIs and calibration points over their database records.
 * kwnCreateObjHdl picks the handle by the record's object type. The base reads the name and
 * longitude/latitude, and each kind supplies its pixel position, map, move and Properties-pane
 * filling. A move takes a drag offset in client pixels and converts it through the view to image
 * pixels. Where the calibration converts, it also yields a longitude/latitude, and both are then
 * written to the record. The POI handle also builds its type chain's categories, with a value row
 * per field, creating missing values as it goes.
 */
#include "app/desktop/mapview/kwnObjHdl.h"

#include <cmath>
#include <limits>

#include "app/desktop/mapview/mainMapView.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "app/desktop/panes/properties/objPropertyStore.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuText.h"

namespace {

// What kwnSetPoiPos takes as "the longitude/latitude stays".
constexpr kwnLonLat_S keepLonLat{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};

// Both parts must be finite: the NaNs of keepLonLat or a failed conversion make it false.
bool isFinite(kwnLonLat_S v) { return std::isfinite(v.lon) && std::isfinite(v.lat); }

mvPoint_S plus(mvPoint_S a, mvPoint_S d) { return {a.x + d.x, a.y + d.y}; }

}  // namespace

std::unique_ptr<kwnObjHdl_V> kwnCreateObjHdl(kwnRec_S* rec) {
    if (!rec) return nullptr;
    if (rec->objType == kwnObjCP) return std::make_unique<kwnCalibHdl_C>(rec);
    if (rec->objType == kwnObjPOI) return std::make_unique<kwnPOIHdl_C>(rec);
    // Any other object type gets no handle, so callers test the result before use.
    return nullptr;
}

std::u16string kwnObjHdl_V::GetName() const {
    return vuTextOf(kwnGetObjName(rec_));
}

kwnLonLat_S kwnObjHdl_V::GetLatLong() const { return kwnGetObjLatLong(rec_); }

// Example: an object at (50,40) and a point at (45,42) give (5,-2).
mvSize_S kwnObjHdl_V::GetPixelOffset(mvPoint_S image) const {
    const mvPoint_S p = GetPixelPos();
    return {p.x - image.x, p.y - image.y};
}

kwnLonLat_S kwnObjHdl_V::GetLatLongOffset(kwnLonLat_S ll) const {
    const kwnLonLat_S own = GetLatLong();
    return {own.lon - ll.lon, own.lat - ll.lat};
}

// ---------------------------------------------------------------- POI

mvPoint_S kwnPOIHdl_C::GetPixelPos() const {
    const kwnPixel_S p = kwnGetPoiPixel(static_cast<kwnPoiRec_S*>(rec_));
    return {p.x, p.y};
}

kwnMapRec_S* kwnPOIHdl_C::GetMap() const { return kwnGetPoiMap(static_cast<kwnPoiRec_S*>(rec_)); }

std::u16string kwnPOIHdl_C::GetIconName() const {
    kwnTypeRec_S* type = kwnGetPoiType(static_cast<kwnPoiRec_S*>(rec_));
    return type && type->fIcon ? std::u16string(type->fIcon) : std::u16string();
}

bool kwnPOIHdl_C::MoveBy(mainMapView_C& view, mvPoint_S delta) {
    auto* poi = static_cast<kwnPoiRec_S*>(rec_);
    kwnMapRec_S* own = GetMap();
    if (own && own == view.GetMapRec()) {
        // The offset is applied in client pixels, so its size in image pixels depends on the zoom.
        // The position therefore goes from image to client, gets the delta added, and is converted
        // back to image.
        const mvPoint_S p = view.ClientToImage(plus(view.ImageToClient(GetPixelPos()), delta));
        // Only a calibration that converts gives a position; otherwise the old one stays.
        kwnLonLat_S ll = keepLonLat;
        if (view.IsCalibrated() && view.CanConvertGeo()) ll = view.ImageToLatLong(p);
        return kwnSetPoiPos(poi, {p.x, p.y}, ll);
    }
    // A POI of another map, drawn here through its longitude/latitude.
    if (!view.CanConvertGeo()) return true;
    // The POI's client position here comes from its own longitude/latitude, projected through this
    // view's calibration.
    const mvPoint_S q = plus(view.ImageToClient(view.LatLongToImage(GetLatLong())), delta);
    const kwnLonLat_S ll = view.ImageToLatLong(view.ClientToImage(q));
    // A non-finite result leaves the POI where it was, still reported as success.
    if (!isFinite(ll)) return true;
    // Its pixel on its own map comes from that map's own calibration, read from its stored
    // points: the move needs no view of that map to be open.
    kwnPixel_S pixel = kwnGetPoiPixel(poi);
    // The old pixel is kept in three cases: the POI has no map, its map's fMapGlobal is 1, or its
    // stored points give fewer than two or do not solve. The longitude/latitude is written either
    // way.
    if (own && own->fMapGlobal != 1) {
        CalibTransform_C ownCalib;
        if (mvLoadMapCalibration(own, ownCalib) >= 2 && ownCalib.Solve()) {
            const CalibPixel_S px = ownCalib.GeoToPixel(ll.lon, ll.lat);
            pixel = {px.x, px.y};
        }
    }
    return kwnSetPoiPos(poi, pixel, ll);
}

// Example: codes 7 and 15 get a row; codes 0, 13, 14 and 17 do not.
bool kwnPOIHdl_C::HasFieldValueRow(int code) { return (code >= 1 && code <= 12) || code == 15 || code == 16; }

int kwnPOIHdl_C::AddTypeCategories(mainMapView_C&, kwnPoiRec_S* poi, kwnTypeRec_S* type, objPropertyStore_V& store) {
    // The chain comes from the file: it ends at the first type met again, so a loop shows once.
    const std::vector<kwnTypeRec_S*> chain = kwnGetTypeChain(type);
    int category = 0;
    // Walking the chain backwards nests each category under the one added before it. The first
    // element's category is added last and is the one returned; an empty chain returns 0.
    for (auto t = chain.rbegin(); t != chain.rend(); ++t) category = addTypeCategory(poi, *t, store, category);
    return category;
}

int kwnPOIHdl_C::addTypeCategory(kwnPoiRec_S* poi, kwnTypeRec_S* type, objPropertyStore_V& store, int parentCategory) {
    const int category =
        store.AddCategory(parentCategory, type->fName ? type->fName : u"", u"Type field definition.");
    kwnObjList_S fields;
    kwnGetTypeFields(type, &fields);
    kwnDB_S* db = kwnLiveRecDB(poi);
    for (kwnFieldDefRec_S* field : kwnListRecs<kwnFieldDefRec_S>(fields)) {
        kwnValueRec_S* value = kwnGetPoiFieldValue(poi, field);
        // Showing a POI gives every field of its type chain a value row.
        if (!value && db) value = kwnNewValue(db, poi, field, u"");
        if (!value) continue;
        kwnFieldDefRec_S* def = kwnGetValueFieldDef(value);
        // The value's own field definition decides the code when it has one; otherwise the listed
        // field's code is used.
        const int code = def ? def->fObjType : field->fObjType;
        if (HasFieldValueRow(code)) store.AddValue(category, {propFieldValue, value, code, false});
    }
    return category;
}

void kwnPOIHdl_C::FillPropertyStore(mainMapView_C& view, objPropertyStore_V& store) {
    auto* poi = static_cast<kwnPoiRec_S*>(rec_);
    store.RemoveAll();
    store.SetName(u"POI Properties");
    const int basic = store.AddCategory(0, u"Basic", u"Basic POI properties.");
    store.AddValue(basic, {propPoiName, poi, 0, false});
    store.AddValue(basic, {propPoiType, poi, 0, false});
    store.AddValue(basic, {propPoiMap, poi, 0, false});
    const int location = store.AddCategory(basic, u"POI Location", u"The location of POI.");
    // The X and Y rows carry whether the POI belongs to a map other than the one this view shows;
    // the other rows carry false.
    const bool elsewhere = GetMap() != view.GetMapRec();
    store.AddValue(location, {propPoiLocX, poi, 0, elsewhere});
    store.AddValue(location, {propPoiLocY, poi, 0, elsewhere});
    store.AddValue(location, {propPoiLatitude, poi, 0, false});
    store.AddValue(location, {propPoiLongitude, poi, 0, false});
    if (kwnTypeRec_S* type = kwnGetPoiType(poi)) AddTypeCategories(view, poi, type, store);
}

// ---------------------------------------------------------------- calibration point

mvPoint_S kwnCalibHdl_C::GetPixelPos() const {
    const kwnPixel_S p = kwnGetCalibPntPixel(static_cast<kwnCalibPntRec_S*>(rec_));
    return {p.x, p.y};
}

kwnMapRec_S* kwnCalibHdl_C::GetMap() const { return kwnGetCalibPntMap(static_cast<kwnCalibPntRec_S*>(rec_)); }

bool kwnCalibHdl_C::MoveBy(mainMapView_C& view, mvPoint_S delta) {
    PrjPrompts_V* prompts = view.Env().GetPrompts();
    // Having no prompts counts as a No: the move goes ahead only on an explicit Yes.
    if (!prompts || prompts->AskYesNo(u"Are you sure you want to move this cablibration point?") != PrjPrompts_V::answerYes)
        return false;
    auto* point = static_cast<kwnCalibPntRec_S*>(rec_);
    const mvPoint_S old = GetPixelPos();
    const mvPoint_S p = view.ClientToImage(plus(view.ImageToClient(old), delta));
    const kwnLonLat_S ll = GetLatLong();
    // A failed write leaves the table alone; the view's change fails with it and reports it.
    if (!kwnSetCalibPntPos({p.x, p.y}, point, ll)) return false;
    view.Calibration().RemovePnt(old.x, old.y);
    view.Calibration().AddPnt(p.x, p.y, ll.lon, ll.lat);
    // The calibration changed, so the POIs' longitude/latitude is recomputed from it.
    view.RecalcPOILatLong();
    return true;
}

void kwnCalibHdl_C::FillPropertyStore(mainMapView_C& view, objPropertyStore_V& store) {
    store.RemoveAll();
    store.SetName(u"Calibration Point Properties");
    for (objPropKind_E k : {propCalibName, propCalibLatitude, propCalibLongitude, propCalibLocX, propCalibLocY})
        store.AddValue(0, {k, rec_, 0, false, &view});
}
