// The Properties pane's content as the object handles fill it: categories holding value rows,
// each row naming what it edits. The pane's own value classes (which show, check and commit a
// row) live with the pane; this interface is only what a handle says about an object.
#pragma once

#include <cstdint>
#include <string_view>

class mainMapView_C;
struct kwnRec_S;

enum objPropKind_E : int {
    propPoiName,
    propPoiType,
    propPoiMap,
    propPoiLocX,
    propPoiLocY,
    propPoiLatitude,
    propPoiLongitude,
    propFieldValue,   // rec is the value record, code its field-type code
    propCalibName,
    propCalibLatitude,
    propCalibLongitude,
    propCalibLocX,
    propCalibLocY,
};

struct objProp_S {
    objPropKind_E kind = propPoiName;
    kwnRec_S* rec = nullptr;  // the POI, calibration point or field value the row edits
    int code = 0;             // field-type code of a field value (1..16)
    bool readOnly = false;    // the POI's X and Y when it lies on another map than the view's
    // The view that shows a calibration point: its rows move the point in that view's
    // calibration table. The rows' store names it as its owner, and the view lets go of them
    // before it goes (PropertiesPane_V::Release).
    mainMapView_C* view = nullptr;
};

class objPropertyStore_V {
public:
    // Removes every category and row.
    virtual void RemoveAll() = 0;
    virtual void SetName(std::u16string_view name) = 0;
    // A category, expanded, placed last in its parent (0: the store itself); returns its id (> 0).
    virtual int AddCategory(int parent, std::u16string_view name, std::u16string_view description) = 0;
    // A row placed last in its category (0: the store itself).
    virtual void AddValue(int category, const objProp_S& value) = 0;

protected:
    ~objPropertyStore_V() = default;
};
