/*
 * Implements the windowless rules behind the calibration dialogs and behind a calibration point's
 * Properties rows. The dialogs call NextCalibPntName, CheckCalibInput, CalibRefRows and
 * CalibRefCoordinates. The Properties pane gets a calibValue_C from CreateCalibPntValue, and its
 * Text, Check and Apply go through CalibPntValueText, CheckCalibPntValue and ApplyCalibPntValue. A
 * pixel or coordinate change is written inside one store change, and the view's calibration table
 * is kept in step with what is stored; it is reloaded from the map when the commit fails.
 */
#include "app/desktop/dialogs/calibration/CalibPntModel.h"

#include "app/desktop/mapview/kwnObjHdl.h"
#include "app/desktop/mapview/mainMapView.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "app/desktop/panes/properties/PropValue.h"
#include "base/geo/LatLongValue.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnSearch.h"
#include "base/vusys/vuNumber.h"
#include "base/vusys/vuWString.h"

namespace {

// This counter is shared by every dialog of the run and is only ever incremented, so the names
// keep counting up.
int nameCounter = 0;  // the run's dialogs so far

// When the point still belongs to a store whose last error is set, that error follows the fixed
// sentence on its own line.
std::u16string failureText(kwnCalibPntRec_S* point) {
    kwnDB_S* db = kwnLiveRecDB(point);
    std::u16string text = u"The calibration point could not be saved.";
    if (db && !db->lastError.empty()) text += u"\n" + db->lastError;
    return text;
}

bool isDegreesKind(objPropKind_E kind) { return kind == propCalibLongitude || kind == propCalibLatitude; }
bool isPixelKind(objPropKind_E kind) { return kind == propCalibLocX || kind == propCalibLocY; }

// This is called only for the two degree kinds, so any kind other than longitude is read as
// latitude.
int latLongKind(objPropKind_E kind) {
    return kind == propCalibLongitude ? LatLongValue_C::KindLongitude : LatLongValue_C::KindLatitude;
}

// One value row; it reads the point at every show and applies through ApplyCalibPntValue.
class calibValue_C : public propValue_V {
public:
    calibValue_C(objPropKind_E kind, kwnCalibPntRec_S* point, mainMapView_C& view)
        : propValue_V(CalibPntValueDef(kind).name, CalibPntValueDef(kind).description,
                      isPixelKind(kind) ? cellInteger : cellText),
          kind_(kind), point_(point), view_(view) {}

    // A point that is no longer live in a store shows an empty text instead of being read.
    std::u16string Text() const override { return kwnLiveRecDB(point_) ? CalibPntValueText(kind_, point_) : u""; }
    std::u16string Check(const propInput_S& in) const override { return CheckCalibPntValue(kind_, in.text); }
    // Failures are shown through the environment's prompts when it has any; afterShow is returned
    // whether or not the text was applied.
    propAfter_E Apply(const propInput_S& in, propEnv_V& env) override {
        const std::u16string why = ApplyCalibPntValue(view_, kind_, point_, in.text);
        if (!why.empty()) {
            if (PrjPrompts_V* prompts = env.GetPrompts()) prompts->ShowError(why);
        }
        return afterShow;
    }

private:
    objPropKind_E kind_;
    kwnCalibPntRec_S* point_;
    mainMapView_C& view_;
};

}  // namespace

// The pre-increment makes the first name CalibPoint_1 and the second CalibPoint_2.
std::u16string NextCalibPntName() { return vuFormat(u"CalibPoint_%d", ++nameCounter); }

std::u16string CheckCalibInput(std::u16string_view longitudeText, std::u16string_view latitudeText,
                               calibPntInput_S& input) {
    // Empty texts are tested before any parsing, so an empty field gives the empty message even
    // when the other field is malformed.
    if (longitudeText.empty() || latitudeText.empty()) return kCalibEmptyText;
    // Both texts are parsed into a local copy, so input is left untouched on any failure, for
    // example a good longitude with a bad latitude.
    calibPntInput_S read;
    if (!ParseLatLongDegrees(longitudeText, LatLongValue_C::KindLongitude, read.longitude) ||
        !ParseLatLongDegrees(latitudeText, LatLongValue_C::KindLatitude, read.latitude))
        return kCalibFormatText;
    input = read;
    return {};
}

std::vector<calibRefRow_S> CalibRefRows(kwnPrjDB_S* prj) {
    std::vector<calibRefRow_S> rows;
    if (!kwnIsOpen(prj)) return rows;
    kwnObjFilter_S filter;
    filter.Set(kwnObjPOI, true);
    filter.Set(kwnObjCP, true);
    kwnObjList_S found;
    // The search uses a default-constructed extent and a filter with only the POI and calibration
    // point kinds set.
    kwnSearchGeoObjs(kwnMapExtent_S(), prj, nullptr, filter, &found);
    rows.reserve(static_cast<size_t>(found.count));
    for (const kwnObjNode_S* n = found.head; n; n = n->next) {
        auto h = kwnCreateObjHdl(n->rec);
        // A record that gets no handle is skipped, so there can be fewer rows than found.count.
        if (!h) continue;
        kwnMapRec_S* map = h->GetMap();
        const kwnLonLat_S ll = h->GetLatLong();
        // The map name is empty when the object has no map or its map has no name. Latitude comes
        // before longitude to match the row's fields.
        rows.push_back({n->rec, map && map->fName ? std::u16string(map->fName) : std::u16string(), h->GetName(),
                        LatLongDegreeText(ll.lat, LatLongValue_C::KindLatitude),
                        LatLongDegreeText(ll.lon, LatLongValue_C::KindLongitude)});
    }
    return rows;
}

calibPntInput_S CalibRefCoordinates(kwnRec_S* rec) {
    const kwnLonLat_S ll = rec ? kwnGetObjLatLong(rec) : kwnLonLat_S{};
    return {ll.lon, ll.lat};
}

calibValueDef_S CalibPntValueDef(objPropKind_E kind) {
    switch (kind) {
        case propCalibName: return {u"Name", u"Specifies the name of calibration point."};
        case propCalibLocX: return {u"X", u"Specifies the location in X-axis direction."};
        case propCalibLocY: return {u"Y", u"Specifies the location in Y-axis direction."};
        case propCalibLongitude: return {u"Longitude", u"Specifies the longitude location."};
        case propCalibLatitude: return {u"Latitude", u"Specifies the latitude location."};
        default: break;
    }
    return {u"", u""};
}

std::u16string CalibPntValueText(objPropKind_E kind, kwnCalibPntRec_S* point) {
    if (!point) return {};
    const kwnPixel_S px = kwnGetCalibPntPixel(point);
    const kwnLonLat_S ll = kwnGetObjLatLong(point);
    switch (kind) {
        case propCalibName: return point->fName ? std::u16string(point->fName) : std::u16string();
        case propCalibLocX: return vuFormat(u"%d", px.x);
        case propCalibLocY: return vuFormat(u"%d", px.y);
        case propCalibLongitude: return LatLongDegreeText(ll.lon, LatLongValue_C::KindLongitude);
        case propCalibLatitude: return LatLongDegreeText(ll.lat, LatLongValue_C::KindLatitude);
        default: break;
    }
    return {};
}

std::u16string CheckCalibPntValue(objPropKind_E kind, std::u16string_view text) {
    // X and Y must read as a 32-bit integer; the message quotes the refused text.
    if (isPixelKind(kind)) {
        int32_t v = 0;
        return vuTextToInt32(text, v) ? std::u16string() : vuFormat(u"'%s' is not a whole number of pixels.", text);
    }
    if (isDegreesKind(kind)) {
        double deg = 0.0;
        return ParseLatLongDegrees(text, latLongKind(kind), deg) ? std::u16string() : std::u16string(kCalibFormatText);
    }
    return {};
}

std::unique_ptr<propValue_V> CreateCalibPntValue(const objProp_S& prop) {
    // A row is made only when there is a view to update and the record is a calibration point,
    // which makes the cast below match the record's type.
    if (!prop.view || !prop.rec || prop.rec->objType != kwnObjCP) return nullptr;
    if (prop.kind != propCalibName && !isDegreesKind(prop.kind) && !isPixelKind(prop.kind)) return nullptr;
    return std::make_unique<calibValue_C>(prop.kind, static_cast<kwnCalibPntRec_S*>(prop.rec), *prop.view);
}

std::u16string ApplyCalibPntValue(mainMapView_C& view, objPropKind_E kind, kwnCalibPntRec_S* point,
                                  std::u16string_view text) {
    if (!point || !kwnLiveRecDB(point)) return {};
    // The text is checked again here, so the parses in the cases below cannot fail.
    if (std::u16string why = CheckCalibPntValue(kind, text); !why.empty()) return why;
    const kwnPixel_S px = kwnGetCalibPntPixel(point);
    const kwnLonLat_S ll = kwnGetObjLatLong(point);
    kwnPixel_S newPx = px;
    kwnLonLat_S newLl = ll;
    switch (kind) {
        case propCalibName: {
            const std::u16string name(text);
            // A rename is written outside the store change used for positions below; an unchanged
            // name writes nothing.
            if (point->fName && name == point->fName) return {};
            if (!kwnSetObjName(point, name.c_str())) return failureText(point);
            view.AfterEdit();
            return {};
        }
        case propCalibLocX:
        case propCalibLocY: {
            int32_t v = 0;
            (void)vuTextToInt32(text, v);  // checked above
            (kind == propCalibLocX ? newPx.x : newPx.y) = v;
            // Example: for a point at (100, 200), the X text 100 leaves newPx equal to px, so
            // nothing is written and no message is returned.
            if (newPx.x == px.x && newPx.y == px.y) return {};
            break;
        }
        case propCalibLongitude:
        case propCalibLatitude: {
            double deg = 0.0;
            (void)ParseLatLongDegrees(text, latLongKind(kind), deg);  // checked above
            (kind == propCalibLongitude ? newLl.lon : newLl.lat) = deg;
            // The comparison is exact: only a text that parses to the stored degrees skips the
            // write.
            if (newLl.lon == ll.lon && newLl.lat == ll.lat) return {};
            break;
        }
        default: return {};
    }
    // The point, the POIs it moves and the map's extent are one change of the store; when it
    // fails the file and the records are as before, and the table follows the stored points.
    kwnChange_C change(kwnLiveRecDB(point));
    // When the change cannot begin, nothing is written and the store's message is returned.
    if (!change.Begin()) return failureText(point);
    if (kwnSetCalibPntPos(newPx, point, newLl)) {
        // The table entry is found by its old pixel, so it is removed before the new pixel is
        // added; a failed write leaves the table as it was.
        view.Calibration().RemovePnt(px.x, px.y);
        view.Calibration().AddPnt(newPx.x, newPx.y, newLl.lon, newLl.lat);
        view.RecalcPOILatLong();
    }
    // The commit is tried whether or not kwnSetCalibPntPos succeeded. On failure the table is
    // reloaded from the map record, when that record is still live, so it matches the stored
    // points again.
    if (!change.Commit()) {
        const std::u16string why = failureText(point);
        if (view.GetMapRec() && kwnLiveRecDB(view.GetMapRec())) mvLoadMapCalibration(view.GetMapRec(), view.Calibration());
        return why;
    }
    view.AfterEdit();
    return {};
}
