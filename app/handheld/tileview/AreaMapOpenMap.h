// The map open in the handheld's map view and where its POIs lie on it: the project and the
// map record, the map's name, tile folder and calibration, and the questions asked in image
// pixels: a POI's place, the POIs in a rectangle, and the hit tests of a tap and of the arrow
// keys. The map view model opens and closes it.
//
// Records: it holds the project and the map as record pointers; the model closes it when the
// project is about to close or the map record is no longer live.
#pragma once

#include "app/common/logic/PixelGeometry.h"
#include "base/geo/CalibTransform.h"
#include "base/vusys/vuWString.h"

struct kwnMapRec_S;
struct kwnObjList_S;
struct kwnPoiRec_S;
struct kwnPrjDB_S;

enum class amDirection_E { None, Left, Right, Up, Down };

class amOpenMap_C {
public:
    // The open project (none: no map can be open); it closes the map.
    void SetProject(kwnPrjDB_S* prj);
    // The map record, its name and its tile folder (empty for the global map); the calibration
    // is the caller's to fill.
    void Open(kwnMapRec_S* map, vuWString_C gridFolder);
    // No map; the project stays.
    void Close();

    kwnPrjDB_S* Project() const { return prj_; }
    kwnMapRec_S* Record() const { return map_; }
    const vuWString_C& Name() const { return name_; }
    const vuWString_C& GridFolder() const { return gridFolder_; }
    CalibTransform_C& Calibration() { return calib_; }
    bool IsOpen() const { return prj_ && map_; }
    bool IsGlobal() const;
    bool IsCalibrated() const;

    // The POI's place on the open map in image pixels: where it is drawn, hit, selected and
    // found by the arrow keys. Its own pixel on its own map; through longitude/latitude on
    // the global map and on another calibrated map.
    pxPoint_S PoiPlace(kwnPoiRec_S* poi);
    // POIs in an image rectangle: by longitude/latitude on a calibrated map, else the open
    // map's POIs by pixel. Appends to list; returns the count (0 with no map open).
    int QueryPois(const pxRect_S& rect, kwnObjList_S* list);
    // The POI nearest to the image point among those within distance of it (a square): false
    // when there are none. nearest is the closest of the first 30 found, if closer than 100
    // image pixels; else none.
    bool NearestPoi(pxPoint_S image, int distance, kwnPoiRec_S*& nearest);
    // True when the image point lies within halfSide of the POI's place on both axes.
    bool Hits(kwnPoiRec_S* poi, pxPoint_S image, int halfSide);
    // The POI in rect nearest to origin in the given direction (None: any), skip aside (none:
    // nullptr). Left and right take POIs within a slope of 5 of the horizontal, up and down
    // those steeper than 0.2.
    kwnPoiRec_S* FindPoiInDirection(const pxRect_S& rect, pxPoint_S origin, kwnPoiRec_S* skip,
                                    amDirection_E direction);

private:
    kwnPrjDB_S* prj_ = nullptr;   // the open project; none before the view is given one
    kwnMapRec_S* map_ = nullptr;  // the open map; none until one is opened
    vuWString_C name_;
    vuWString_C gridFolder_;      // the open map's tile folder; empty for the global map
    CalibTransform_C calib_{CalibOwner_E::Handheld};
};
