// Object handles: one interface over the two kinds of objects that lie on a map, POIs and
// calibration points. A handle wraps one record for one operation (drawing it, hit-testing it,
// moving it, filling the Properties pane) and is dropped right after; it holds nothing but the
// record.
#pragma once

#include <memory>
#include <string>

#include "app/desktop/mapview/mapGeometry.h"
#include "base/projectdb/kwnGeometry.h"

class mainMapView_C;
class objPropertyStore_V;
struct kwnMapRec_S;
struct kwnPoiRec_S;
struct kwnRec_S;
struct kwnTypeRec_S;

// The pictures a handle can draw by itself (when it has no icon name).
enum objIcon_E : int { objIconNone = 0, objIconCalibPnt = 223 };

class kwnObjHdl_V {
public:
    explicit kwnObjHdl_V(kwnRec_S* rec) : rec_(rec) {}
    virtual ~kwnObjHdl_V() = default;
    kwnObjHdl_V(const kwnObjHdl_V&) = delete;
    kwnObjHdl_V& operator=(const kwnObjHdl_V&) = delete;


    std::u16string GetName() const;
    virtual mvPoint_S GetPixelPos() const = 0;
    kwnLonLat_S GetLatLong() const;
    virtual kwnMapRec_S* GetMap() const = 0;
    // Moves the object by a drag offset in client pixels of the view. False when nothing moved:
    // the user said No, or the write failed (memory and file as they were, the database keeps
    // why). The view runs the move as one change of the store and reports a failed one.
    [[nodiscard]] virtual bool MoveBy(mainMapView_C& view, mvPoint_S delta) = 0;
    virtual void FillPropertyStore(mainMapView_C& view, objPropertyStore_V& store) = 0;
    // The icon file name of the POI's type; empty for a calibration point.
    virtual std::u16string GetIconName() const { return {}; }
    virtual objIcon_E GetIconBitmap() const { return objIconNone; }
    virtual mvSize_S GetIconSize() const { return {}; }
    // Pixel position minus the point.
    mvSize_S GetPixelOffset(mvPoint_S image) const;
    // Own longitude/latitude minus the pair.
    kwnLonLat_S GetLatLongOffset(kwnLonLat_S lonLat) const;

protected:
    kwnRec_S* rec_;
};

class kwnPOIHdl_C : public kwnObjHdl_V {
public:
    explicit kwnPOIHdl_C(kwnRec_S* rec) : kwnObjHdl_V(rec) {}
    mvPoint_S GetPixelPos() const override;
    kwnMapRec_S* GetMap() const override;
    [[nodiscard]] bool MoveBy(mainMapView_C& view, mvPoint_S delta) override;
    void FillPropertyStore(mainMapView_C& view, objPropertyStore_V& store) override;
    std::u16string GetIconName() const override;

    // The categories of a type and its ancestors (the root's in the store, each other's in its
    // parent's) with the POI's values of their fields; returns the type's category. A chain
    // that loops shows each of its types once.
    int AddTypeCategories(mainMapView_C& view, kwnPoiRec_S* poi, kwnTypeRec_S* type, objPropertyStore_V& store);
    // Whether a field-type code has a row in the pane (codes 13 and 14 and unknown ones do not).
    static bool HasFieldValueRow(int code);

private:
    int addTypeCategory(kwnPoiRec_S* poi, kwnTypeRec_S* type, objPropertyStore_V& store, int parentCategory);
};

class kwnCalibHdl_C : public kwnObjHdl_V {
public:
    static constexpr int iconSide = 15;
    explicit kwnCalibHdl_C(kwnRec_S* rec) : kwnObjHdl_V(rec) {}
    mvPoint_S GetPixelPos() const override;
    kwnMapRec_S* GetMap() const override;
    [[nodiscard]] bool MoveBy(mainMapView_C& view, mvPoint_S delta) override;
    void FillPropertyStore(mainMapView_C& view, objPropertyStore_V& store) override;
    objIcon_E GetIconBitmap() const override { return objIconCalibPnt; }
    mvSize_S GetIconSize() const override { return {iconSide, iconSide}; }
};

// A calibration point handle for object type 8, a POI handle for 9, none for anything else
// (the switch is on the record's object type id).
std::unique_ptr<kwnObjHdl_V> kwnCreateObjHdl(kwnRec_S* rec);
