// The rows of a POI's basic properties: Name, Type and Map in "Basic", then X, Y, Latitude and
// Longitude in "POI Location". Name, X and Y are edited in the cell, Type through its button
// (Change POI Type); Map, Latitude and Longitude are read-only. An edit marks the document
// modified, updates the views and the POI tip, and fills the POI list again.
#pragma once

#include <memory>

#include "app/desktop/panes/properties/objPropertyStore.h"
#include "app/desktop/panes/properties/PropValue.h"

class PrjWorkspaceMgr_C;
struct kwnPoiRec_S;

// The row of a POI property (propPoiName ... propPoiLongitude) or of a field value
// (propFieldValue); none for other kinds and for field codes without a row.
std::unique_ptr<propValue_V> CreatePoiValue(const objProp_S& prop, PrjWorkspaceMgr_C* mgr);

// Fills a property store from what an object handle says (objPropertyStore_V): every row is
// made by CreatePoiValue, or by extra for the kinds it does not know (calibration points). A row
// made for a view (objProp_S::view) makes that view the store's owner.
class propStoreFiller_C : public objPropertyStore_V {
public:
    using extra_F = std::unique_ptr<propValue_V> (*)(const objProp_S& prop);
    propStoreFiller_C(class propStore_C& store, PrjWorkspaceMgr_C* mgr, extra_F extra = nullptr)
        : store_(store), mgr_(mgr), extra_(extra) {}
    // The open project's manager for the next rows.
    void SetWorkspace(PrjWorkspaceMgr_C* mgr) { mgr_ = mgr; }
    // The maker of the rows CreatePoiValue does not know.
    void SetExtra(extra_F extra) { extra_ = extra; }
    void RemoveAll() override;
    void SetName(std::u16string_view name) override;
    int AddCategory(int parent, std::u16string_view name, std::u16string_view description) override;
    void AddValue(int category, const objProp_S& value) override;

private:
    class propStore_C& store_;
    PrjWorkspaceMgr_C* mgr_;
    extra_F extra_;
};
