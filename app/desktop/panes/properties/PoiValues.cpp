/*
 * Builds the Properties pane's rows for a POI, with one row class per basic property. Each row
 * reads the POI record for its text and, where it can be edited, writes the record back and
 * refreshes the views. CreatePoiValue picks the class by the property's kind and passes field
 * values to the field rows along with the value's owning POI. propStoreFiller_C takes each
 * property an object handle reports, asks CreatePoiValue and then the extra maker for its row, and
 * puts the row in the pane's store.
 */
#include "app/desktop/panes/properties/PoiValues.h"

#include "app/desktop/panes/properties/FieldValues.h"
#include "app/desktop/panes/properties/PropStore.h"
#include "base/geo/LatLongValue.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuNumber.h"
#include "base/vusys/vuWString.h"
#include "base/vusys/vuText.h"

namespace {


// Holds the POI every basic row reads; with a null POI the row shows an empty cell and commits
// nothing.
class poiValue_C : public propValue_V {
public:
    poiValue_C(kwnPoiRec_S* poi, const char16_t* name, const char16_t* help, propCell_E cell, bool readOnly = false)
        : propValue_V(name, help, cell, readOnly), poi_(poi) {}

protected:
    kwnPoiRec_S* poi_;
};

class name_C : public poiValue_C {
public:
    explicit name_C(kwnPoiRec_S* poi) : poiValue_C(poi, u"Name", u"Specifies the name of POI.", cellText) {}
    std::u16string Text() const override { return poi_ ? vuTextOf(poi_->fName) : std::u16string(); }
    propAfter_E Apply(const propInput_S& in, propEnv_V& env) override {
        // Any name, the empty one too: names need not be unique.
        if (!poi_ || in.text == Text()) return afterNothing;
        // afterShow has the cell show Text() again, so a name that could not be stored is replaced
        // by the stored one.
        if (!propStoreText(env, poi_, poi_->fName, in.text)) return afterShow;
        propRefreshAfterPOIEdit(env);
        return afterNothing;
    }
};

// The POI's type with its icon; a POI whose type is gone shows none.
class type_C : public poiValue_C {
public:
    explicit type_C(kwnPoiRec_S* poi) : poiValue_C(poi, u"Type", u"Specifies the type of POI.", cellPoiType) {}
    std::u16string Text() const override {
        kwnTypeRec_S* t = type();
        return t ? vuTextOf(t->fName) : std::u16string();
    }
    std::u16string Picture() const override {
        kwnTypeRec_S* t = type();
        return t ? vuTextOf(t->fIcon) : std::u16string();
    }
    bool HasButton() const override { return true; }
    // The dialog starts at the current type and may come back with it unchanged or with null; only
    // a different type is stored. After OK the pane is always refilled, since the type decides
    // which field categories the POI shows.
    propAfter_E OnButton(propEnv_V& env) override {
        if (!poi_) return afterNothing;
        env.HidePOIInfoTip();
        kwnTypeRec_S* chosen = type();
        if (!env.RunChangePoiTypeDialog(chosen)) return afterNothing;
        if (chosen && chosen != type()) {
            if (kwnChangePoiType(chosen, poi_)) {
                propRefreshAfterPOIEdit(env);
            } else {
                propShowStoreError(env, poi_, u"The type of the POI could not be changed.");
            }
        }
        // The new type's categories.
        env.ShowSelObjProperties();
        return afterRefill;
    }

private:
    kwnTypeRec_S* type() const { return poi_ ? kwnGetPoiType(poi_) : nullptr; }
};

class map_C : public poiValue_C {
public:
    explicit map_C(kwnPoiRec_S* poi) : poiValue_C(poi, u"Map", u"Specifies the belong map name of POI.", cellText, true) {}
    std::u16string Text() const override {
        kwnMapRec_S* m = poi_ ? kwnGetPoiMap(poi_) : nullptr;
        return m ? vuTextOf(m->fName) : std::u16string();
    }
};

// X or Y: the pixel position on the POI's map; the longitude and latitude stay.
class loc_C : public poiValue_C {
public:
    loc_C(kwnPoiRec_S* poi, bool x, bool readOnly)
        : poiValue_C(poi, x ? u"X" : u"Y",
                     x ? u"Specifies the location in X-axis direction." : u"Specifies the location in Y-axis direction.",
                     cellInteger, readOnly),
          x_(x) {}
    std::u16string Text() const override {
        if (!poi_) return {};
        const kwnPixel_S p = kwnGetPoiPixel(poi_);
        return vuFormat(u"%d", x_ ? p.x : p.y);
    }
    // Runs before the grid accepts the text: "12.5" is refused with this message and the cell
    // keeps its value.
    std::u16string Check(const propInput_S& in) const override {
        int32_t v = 0;
        return parse(in.text, v) ? std::u16string() : vuFormat(u"\"%s\" is not a whole number of pixels.", in.text);
    }
    propAfter_E Apply(const propInput_S& in, propEnv_V& env) override {
        int32_t v = 0;
        if (!poi_ || !parse(in.text, v)) return afterShow;
        // X is kept in fLongitude and Y in fLatitude. On a failed save the old value goes back, so
        // typing 120 over 100 leaves 100 in both the record and the cell.
        int32_t& field = x_ ? poi_->fLongitude : poi_->fLatitude;
        if (field != v) {
            const int32_t old = field;
            field = v;
            if (!kwnSaveObj(poi_)) {
                field = old;
                propShowStoreError(env, poi_, u"The position could not be stored.");
                return afterShow;
            }
        }
        // Changed or not, as every commit of the position.
        propRefreshAfterPOIEdit(env);
        return afterShow;
    }

private:
    static bool parse(const std::u16string& t, int32_t& out) { return vuTextToInt32(t, out); }
    bool x_;
};

// Latitude or Longitude: the POI's degrees on a calibrated map, empty on another.
class degrees_C : public poiValue_C {
public:
    degrees_C(kwnPoiRec_S* poi, bool latitude)
        : poiValue_C(poi, latitude ? u"Latitude" : u"Longitude",
                     latitude ? u"Specifies the latitude location." : u"Specifies the longitude location.", cellText,
                     true),
          latitude_(latitude) {}
    std::u16string Text() const override {
        kwnMapRec_S* m = poi_ ? kwnGetPoiMap(poi_) : nullptr;
        // Degrees show only on a map whose fBeCal is 1; any other value, or no map, gives an empty
        // cell.
        if (!m || m->fBeCal != 1) return {};
        const kwnLonLat_S ll = kwnGetObjLatLong(poi_);
        LatLongValue_C v(latitude_ ? ll.lat : ll.lon,
                         latitude_ ? LatLongValue_C::KindLatitude : LatLongValue_C::KindLongitude, u"%c");
        return std::u16string(v.GetText().Str()) + u"\u00B0";
    }

private:
    bool latitude_;
};

}  // namespace

std::unique_ptr<propValue_V> CreatePoiValue(const objProp_S& p, PrjWorkspaceMgr_C* mgr) {
    auto* poi = static_cast<kwnPoiRec_S*>(p.rec);
    switch (p.kind) {
        case propPoiName: return std::make_unique<name_C>(poi);
        case propPoiType: return std::make_unique<type_C>(poi);
        case propPoiMap: return std::make_unique<map_C>(poi);
        case propPoiLocX: return std::make_unique<loc_C>(poi, true, p.readOnly);
        case propPoiLocY: return std::make_unique<loc_C>(poi, false, p.readOnly);
        case propPoiLatitude: return std::make_unique<degrees_C>(poi, true);
        case propPoiLongitude: return std::make_unique<degrees_C>(poi, false);
        case propFieldValue: {
            auto* value = static_cast<kwnValueRec_S*>(p.rec);
            // A field value's own record is the value. Its owner is the start of its link and is
            // kept only when it is a POI, so a value linked from another object gets no POI and
            // shows an empty cell.
            auto* owner = value ? static_cast<kwnPoiRec_S*>(kwnGetLinkStart(value)) : nullptr;
            if (owner && owner->objType != kwnObjPOI) owner = nullptr;
            return CreateFieldValue(value, owner, p.code, mgr);
        }
        default: return nullptr;
    }
}

void propStoreFiller_C::RemoveAll() { store_.Clear(); }

void propStoreFiller_C::SetName(std::u16string_view name) { store_.SetName(name); }

int propStoreFiller_C::AddCategory(int parent, std::u16string_view name, std::u16string_view description) {
    return store_.AddCategory(parent, name, description);
}

void propStoreFiller_C::AddValue(int category, const objProp_S& value) {
    std::unique_ptr<propValue_V> row = CreatePoiValue(value, mgr_);
    // A property that neither CreatePoiValue nor extra makes a row for adds nothing to the store.
    if (!row && extra_) row = extra_(value);
    if (!row) return;
    // Only a property that names a view changes the owner, so rows without one leave the current
    // owner.
    if (value.view) store_.SetOwner(value.view);
    store_.AddValue(category, std::move(row));
}
