/*
 * Defines the seven columns, the layout text format and its all-or-nothing parser, and the model's
 * fill. A fill searches the project store, keeps the shown objects as base_, and then either
 * copies them into rows_ or narrows them in memory for a longer text. setColumns chooses the
 * present columns from calibration and map presence, then re-applies any saved sort. sortRows
 * reads one key per row and sorts stably. Cell texts and icons are built from a row's record only
 * when asked for.
 */
#include "app/desktop/panes/poilist/ObjListModel.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/desktop/mapview/kwnObjHdl.h"
#include "app/desktop/mapview/mainMapView.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "base/geo/LatLongValue.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnSearch.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"

namespace {

// The entries are indexed by column value in ObjListColumnDef, so their order must match
// objListCol_E; the widths are the defaults for columns that no saved layout names.
constexpr std::array<objListColumnDef_S, objListColCount> columnDefs{{
    {colMap, u"Map Name", 200},
    {colType, u"POI Type", 250},
    {colName, u"POI Name", 250},
    {colX, u"X", 200},
    {colY, u"Y", 200},
    {colLatitude, u"Latitude", 200},
    {colLongitude, u"Longitude", 200},
}};

// This is the largest width ParseObjListLayout accepts; a larger saved width makes the whole
// layout text refused.
constexpr int maxColumnWidth = 4000;

// Both a null record and a record without a name give the empty string, so callers never receive
// null.
const char16_t* nameOf(const kwnRec_S* rec) {
    const char16_t* n = rec ? kwnGetObjName(rec) : nullptr;
    return n ? n : u"";
}

// Only POIs and calibration points have a map here; rec must not be null.
kwnMapRec_S* mapOf(kwnRec_S* rec) {
    if (rec->objType == kwnObjPOI) return kwnGetPoiMap(static_cast<kwnPoiRec_S*>(rec));
    if (rec->objType == kwnObjCP) return kwnGetCalibPntMap(static_cast<kwnCalibPntRec_S*>(rec));
    return nullptr;
}

kwnPixel_S pixelOf(kwnRec_S* rec) {
    if (rec->objType == kwnObjPOI) return kwnGetPoiPixel(static_cast<kwnPoiRec_S*>(rec));
    if (rec->objType == kwnObjCP) return kwnGetCalibPntPixel(static_cast<kwnCalibPntRec_S*>(rec));
    // Other kinds give a value-initialised pixel.
    return {};
}

// Calibration points get a fixed label and POIs their type's name; a POI without a type, or
// without a type name, gives the empty string.
const char16_t* typeTextOf(kwnRec_S* rec) {
    if (rec->objType == kwnObjCP) return u"Calibration Point";
    kwnTypeRec_S* type = rec->objType == kwnObjPOI ? kwnGetPoiType(static_cast<kwnPoiRec_S*>(rec)) : nullptr;
    return type && type->fName ? type->fName : u"";
}

// Reads a decimal number of at most digits characters from text at i.
bool readInt(std::u16string_view text, size_t& i, int& out) {
    // At most six digits are read, so v stays below a million and fits an int. A seventh digit is
    // left in the text, where the parser's next check fails: "sort=1234567,1" reads 123456 and
    // then meets '7' instead of ','. No sign is read.
    const size_t start = i;
    long long v = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && i - start < 6) v = v * 10 + (text[i++] - u'0');
    // When there is no digit, i is left where it was.
    if (i == start) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

const objListColumnDef_S& ObjListColumnDef(objListCol_E col) { return columnDefs[static_cast<size_t>(col)]; }

std::u16string FormatObjListLayout(const objListLayout_S& layout) {
    // Example: sort column 2, ascending, with Map at 200 and Type at 250 gives
    // "sort=2,1;0:200;1:250".
    std::u16string out = vuFormat(u"sort=%d,%d", layout.sortColumn, layout.ascending ? 1 : 0);
    for (const objListColState_S& c : layout.order) out += vuFormat(u";%d:%d", static_cast<int>(c.id), c.width);
    return out;
}

bool ParseObjListLayout(std::u16string_view text, objListLayout_S& out) {
    objListLayout_S l;
    constexpr std::u16string_view head = u"sort=";
    if (text.substr(0, head.size()) != head) return false;
    size_t i = head.size();
    bool negative = false;
    // Only the sort column may carry a minus sign, which is how -1 (unsorted) is written.
    if (i < text.size() && text[i] == u'-') negative = true, ++i;
    int sort = 0, asc = 0;
    if (!readInt(text, i, sort) || i >= text.size() || text[i++] != u',' || !readInt(text, i, asc)) return false;
    if (negative) sort = -sort;
    // The accepted values are -1 to 6 for the column and 0 or 1 for the direction, so "sort=-2,1"
    // and "sort=3,2" are refused.
    if (sort < -1 || sort >= objListColCount || asc > 1) return false;
    l.sortColumn = sort;
    l.ascending = asc == 1;
    // The seen flags refuse a column named twice; ids are never negative because readInt reads no
    // sign, so after the range check, seen[id] stays inside the array.
    bool seen[objListColCount] = {};
    while (i < text.size()) {
        int id = 0, width = 0;
        if (text[i++] != u';' || !readInt(text, i, id) || i >= text.size() || text[i++] != u':' ||
            !readInt(text, i, width))
            return false;
        if (id >= objListColCount || seen[id] || width < 1 || width > maxColumnWidth) return false;
        seen[id] = true;
        l.order.push_back({static_cast<objListCol_E>(id), width});
    }
    // out is written only on success, so a refused text leaves the caller's layout as it was.
    out = std::move(l);
    return true;
}

void objListModel_C::Empty() {
    hasBase_ = false;
    base_.clear();
    // shrink_to_fit gives back the memory a large list held; layout_ is kept so the next fill
    // reuses it.
    base_.shrink_to_fit();
    rows_.clear();
    rows_.shrink_to_fit();
    columns_.clear();
}

void objListModel_C::Fill(mainMapView_C* view, std::u16string_view text) {
    // The old text is moved out before text_ is replaced, so the narrowing test can tell a
    // repeated text from a new one.
    const std::u16string previous = std::move(text_);
    const fillKey_S key = keyOf(view);
    text_ = std::u16string(text);
    // The same text again is a refill after an edit: it always searches.
    if (hasBase_ && view && key == key_ && text_ != previous && narrows(baseText_, text_)) {
        narrowRows();
        return;
    }
    // Everything is reset before the search, so each early return below leaves no rows, no columns
    // and no base to narrow from.
    key_ = key;
    hasBase_ = false;
    base_.clear();
    rows_.clear();
    columns_.clear();
    // key_ is already stored, but hasBase_ stays false, so the next fill for this view still
    // searches.
    if (!view || !view->HasProject()) return;
    hasMap_ = view->GetMapRec() != nullptr;
    kwnPrjDB_S* prj = view->Env().GetPrjDB();
    kwnObjFilter_S filter;
    filter.Set(kwnObjPOI, true);
    filter.Set(kwnObjCP, true);
    // An empty text is passed as null rather than as an empty string.
    const char16_t* name = text_.empty() ? nullptr : text_.c_str();
    kwnObjList_S found;
    kwnMapExtent_S box;
    calibrated_ = view->IsCalibrated();
    // On a calibrated map with a non-empty image extent, the search covers all maps inside that
    // geographic box; otherwise it covers the view's own map with a default pixel rectangle.
    if (calibrated_ && mvGetImageExtent(*view, box) && !box.IsEmpty()) {
        kwnSearchGeoObjs(box, prj, name, filter, &found);
    } else {
        kwnSearchMapObjs(view->GetMapRec(), prj, name, kwnPixelRect_S(), filter, &found);
    }
    base_.reserve(static_cast<size_t>(found.count));
    for (const kwnObjNode_S* n = found.head; n; n = n->next)
        if (view->Objects().IsObjShown(n->rec)) base_.push_back(n->rec);
    hasBase_ = true;
    baseText_ = text_;
    // Only rows_ is sorted afterwards, so base_ keeps the search's order for later narrowing.
    rows_ = base_;
    setColumns();
}

void objListModel_C::setColumns() {
    columns_.clear();
    if (rows_.empty()) return;
    // Map Name is added only on a calibrated map, whose rows can come from several maps, or for a
    // view without a map.
    if (calibrated_ || !hasMap_) columns_.push_back(colMap);
    for (objListCol_E c : {colType, colName, colX, colY, colLatitude, colLongitude}) columns_.push_back(c);
    // Re-sorting here keeps a saved sort in force across fills and narrowings.
    if (layout_.sortColumn >= 0) sortRows();
}

objListModel_C::fillKey_S objListModel_C::keyOf(mainMapView_C* view) {
    fillKey_S k;
    if (!view) return k;
    k.prj = view->Env().GetPrjDB();
    k.map = view->GetMapRec();
    k.calibrated = view->IsCalibrated();
    k.showCalibPoint = view->Env().ViewOptions().showCalibPoint;
    k.showExternalPOI = view->Env().ViewOptions().showExternalPOI;
    return k;
}

bool objListModel_C::narrows(std::u16string_view before, std::u16string_view after) {
    // Names holding the longer text hold the shorter one: the rows can only become fewer. The
    // search's "%" and "_" match more than themselves, so such texts are always searched.
    const auto wild = [](std::u16string_view t) { return t.find_first_of(u"%_") != std::u16string_view::npos; };
    // Example: before "ab" and after "xabz" gives true; after "a" gives false (it does not hold
    // "ab"); after "ab_" gives false (wildcard).
    return after != before && after.find(before) != std::u16string_view::npos && !wild(before) && !wild(after);
}

void objListModel_C::narrowRows() {
    // The search's rule for names: the text anywhere in the name, A-Z matching a-z.
    const std::u16string_view part(text_);
    const auto contains = [part](const char16_t* name) {
        if (!name) return false;
        const std::u16string_view n(name);
        if (part.size() > n.size()) return false;
        // Each start position is tried in turn; the earlier size check also makes an empty name
        // with a non-empty text fail at once.
        for (size_t i = 0; i + part.size() <= n.size(); ++i) {
            size_t j = 0;
            while (j < part.size() && vuAsciiLower(n[i + j]) == vuAsciiLower(part[j])) ++j;
            if (j == part.size()) return true;
        }
        return false;
    };
    // Rows are rebuilt from base_, not from the previous rows_, so the result equals filtering the
    // last search's result by the new text.
    rows_.clear();
    for (kwnRec_S* rec : base_)
        if (contains(kwnGetObjName(rec))) rows_.push_back(rec);
    setColumns();
}

long objListModel_C::FindRow(const kwnRec_S* rec) const {
    const auto it = std::find(rows_.begin(), rows_.end(), rec);
    // The search is linear, so each call costs time in proportion to the row count.
    return it == rows_.end() ? -1 : static_cast<long>(it - rows_.begin());
}

bool objListModel_C::HasColumn(objListCol_E col) const {
    return std::find(columns_.begin(), columns_.end(), col) != columns_.end();
}

std::u16string objListModel_C::TypeIcon(size_t row) const {
    kwnRec_S* rec = RowRec(row);
    kwnTypeRec_S* type = rec && rec->objType == kwnObjPOI ? kwnGetPoiType(static_cast<kwnPoiRec_S*>(rec)) : nullptr;
    return type && type->fIcon ? std::u16string(type->fIcon) : std::u16string();
}

std::u16string objListModel_C::CellText(size_t row, objListCol_E col) const {
    kwnRec_S* rec = RowRec(row);
    // An absent column gives an empty cell, for example Map Name on an uncalibrated view that has
    // a map.
    if (!rec || !HasColumn(col)) return {};
    switch (col) {
        case colMap: {
            kwnMapRec_S* map = mapOf(rec);
            return map && map->fName ? std::u16string(map->fName) : std::u16string();
        }
        case colType: return typeTextOf(rec);
        case colName: return nameOf(rec);
        case colX: return vuFormat(u"%d", pixelOf(rec).x);
        case colY: return vuFormat(u"%d", pixelOf(rec).y);
        case colLatitude:
        case colLongitude: {
            // Uncalibrated views give empty latitude and longitude cells even though the columns
            // are present.
            if (!calibrated_) return {};
            const kwnLonLat_S ll = kwnGetObjLatLong(rec);
            return col == colLatitude ? LatLongDegreeText(ll.lat, LatLongValue_C::KindLatitude)
                                      : LatLongDegreeText(ll.lon, LatLongValue_C::KindLongitude);
        }
        // The count is not a real column; it is listed only so that the switch covers every
        // enumerator.
        case objListColCount: break;
    }
    return {};
}

kwnTypeRec_S* objListModel_C::RowType(size_t row) const {
    kwnRec_S* rec = RowRec(row);
    return rec && rec->objType == kwnObjPOI ? kwnGetPoiType(static_cast<kwnPoiRec_S*>(rec)) : nullptr;
}

void objListModel_C::SortBy(objListCol_E col, bool ascending) {
    // The layout is left unchanged too, so a sort request for an absent column is forgotten.
    if (!HasColumn(col)) return;
    layout_.sortColumn = col;
    layout_.ascending = ascending;
    sortRows();
}

void objListModel_C::sortRows() {
    // A saved sort column that is not present in this fill leaves the rows in the search's order,
    // but the layout keeps it for later fills.
    if (layout_.sortColumn < 0 || !HasColumn(static_cast<objListCol_E>(layout_.sortColumn))) return;
    const objListCol_E col = static_cast<objListCol_E>(layout_.sortColumn);
    // Keys are read once per row: a sort of a million rows compares twenty million times.
    struct key_S {
        kwnRec_S* rec;
        std::string text;  // the collation key: names sort as people read them
        double number;
    };
    std::vector<key_S> keys;
    keys.reserve(rows_.size());
    for (kwnRec_S* rec : rows_) {
        key_S k{rec, {}, 0.0};
        switch (col) {
            case colMap: {
                kwnMapRec_S* map = mapOf(rec);
                k.text = vuCollationKey(map && map->fName ? map->fName : u"");
                break;
            }
            case colType: k.text = vuCollationKey(typeTextOf(rec)); break;
            case colName: k.text = vuCollationKey(nameOf(rec)); break;
            case colX: k.number = pixelOf(rec).x; break;
            case colY: k.number = pixelOf(rec).y; break;
            // Uncalibrated rows all get key 0, so the stable sort leaves them in the search's
            // order.
            case colLatitude: k.number = calibrated_ ? kwnGetObjLatLong(rec).lat : 0.0; break;
            case colLongitude: k.number = calibrated_ ? kwnGetObjLatLong(rec).lon : 0.0; break;
            case objListColCount: break;
        }
        keys.push_back(std::move(k));
    }
    const bool byText = col == colMap || col == colType || col == colName;
    const bool asc = layout_.ascending;
    std::stable_sort(keys.begin(), keys.end(), [byText, asc](const key_S& a, const key_S& b) {
        // The comparison is three-way. Descending order only flips which sign counts, so equal
        // keys compare as not-less in both directions and keep their order. Example: keys 5, 2, 5
        // descending give 5, 5, 2, with the two 5s in their original order.
        const int c = byText ? a.text.compare(b.text) : (a.number < b.number ? -1 : (b.number < a.number ? 1 : 0));
        return asc ? c < 0 : c > 0;
    });
    // keys has one entry per row, in sorted order, so the rows are rewritten in place.
    for (size_t i = 0; i < keys.size(); ++i) rows_[i] = keys[i].rec;
}

void objListModel_C::SetLayout(const objListLayout_S& layout) {
    layout_ = layout;
    sortRows();
}

std::vector<objListColState_S> objListModel_C::DisplayColumns() const {
    std::vector<objListColState_S> out;
    // Saved columns come first, in saved order, skipping absent ones; the remaining present
    // columns follow with default widths. Example: saved {Name:300, Type:100} with all seven
    // present gives Name, Type, then Map, X, Y, Latitude and Longitude at the table's widths.
    for (const objListColState_S& c : layout_.order)
        if (HasColumn(c.id)) out.push_back(c);
    for (objListCol_E c : columns_) {
        const bool named = std::any_of(out.begin(), out.end(), [c](const objListColState_S& s) { return s.id == c; });
        if (!named) out.push_back({c, ObjListColumnDef(c).width});
    }
    return out;
}
