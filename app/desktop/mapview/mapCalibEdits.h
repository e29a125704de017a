// A main map view's calibration points: adding and deleting them, and the POI positions and map
// extent that follow from the table (the view's calibration invariants 1 and 2). Every edit is
// one change of the store; when a write fails nothing changes in memory and the view reports
// the store's text.
#pragma once

#include <string_view>

#include "app/desktop/mapview/mapGeometry.h"

class mainMapView_C;
struct kwnCalibPntRec_S;

class mapCalibEdits_C {
public:
    explicit mapCalibEdits_C(mainMapView_C& view) : view_(view) {}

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
    mainMapView_C& view_;
};
