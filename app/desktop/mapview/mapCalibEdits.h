// A main map view's calibration points: adding and deleting them, and the POI positions and map
// extent that follow from the table (the view's calibration invariants 1 and 2). Every edit is
// one change of the store; when a write fails nothing changes in memory and the view reports
// the store's text. The edits reach their view through mapCalibView_V.
#pragma once

#include <string_view>

#include "app/desktop/mapview/mapGeometry.h"

class AreaMapWnd_V;
struct kwnCalibPntRec_S;
struct kwnDB_S;
struct kwnRec_S;
struct mapCalibPntInput_S;

// What the calibration edits ask of their view; the editor's map view implements it.
class mapCalibView_V {
public:
    // The view, whose map, calibration table, viewport and environment the edits work on.
    virtual AreaMapWnd_V& MapView() = 0;
    // The selected record (none), and the client point of the last context menu.
    virtual kwnRec_S* Selected() const = 0;
    virtual mvPoint_S ContextPoint() const = 0;
    // The Calibration Point dialog for this view; false when cancelled.
    virtual bool RunCalibPntDialog(mapCalibPntInput_S& in) = 0;
    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(std::u16string_view text) = 0;
    // After an edit was written: the document modified, the change announced, selection the
    // view's selection. After a write failed: the table as stored, the store's text shown.
    virtual void EditDone(kwnRec_S* selection) = 0;
    virtual void EditFailed(kwnDB_S* db) = 0;
    // The view lets go of a record the edit deleted (selection, hover, tip).
    virtual void LetGo(kwnRec_S* rec) = 0;

protected:
    ~mapCalibView_V() = default;
};

class mapCalibEdits_C {
public:
    explicit mapCalibEdits_C(mapCalibView_V& view) : view_(view) {}

    // Adds a point at an image pixel and recomputes the map; the new point becomes the
    // selection. None when a write failed, or without a project (the table still takes it).
    kwnCalibPntRec_S* AddCalibPnt(mvPoint_S image, std::u16string_view name, double longitude, double latitude);
    // The context menu's "Add Calibration Point": the dialog for the context point, then the add.
    void OnAddCalibPntHere();
    // Deletes the selected point after the user agreed.
    void OnDeleteCalibPnt();
    // Deletes a point; below two points the map is uncalibrated and its extent cleared (the POIs
    // keep their last longitudes and latitudes).
    void DeleteCalibPnt(kwnCalibPntRec_S* point);
    // Recomputes the map's POI positions and extent from the calibration table (invariant 2).
    // False when the table cannot convert: nothing was written.
    bool RecalcPOILatLong();

private:
    mapCalibView_V& view_;
};
