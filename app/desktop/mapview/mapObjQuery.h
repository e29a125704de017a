// Which of the project's objects a map view shows, where, and which one lies under a client
// point: the POIs and calibration points of its map by their pixels and, on a calibrated map,
// the other maps' objects by their longitude and latitude (every object on the global map).
#pragma once

#include <vector>

#include "app/desktop/mapview/mapGeometry.h"

class AreaMapWnd_V;
class kwnObjHdl_V;
struct kwnRec_S;

class mapObjQuery_C {
public:
    static constexpr int hitBox = 8;  // client pixels each side of the pointer

    explicit mapObjQuery_C(AreaMapWnd_V& view) : view_(view) {}

    // A calibration point on this map while they are shown; a POI of this map, or of another
    // while external POIs are shown.
    bool IsObjShown(kwnRec_S* rec);
    // The object's image position on this view: through its longitude/latitude when this map
    // is calibrated and the object lies on another map (or this is the global map).
    mvPoint_S ObjImagePos(kwnObjHdl_V& h);
    // The objects whose positions lie in an image rectangle (normalised first); none without
    // an open project.
    void QueryObjects(const mvRect_S& image, std::vector<kwnRec_S*>& out);
    // The shown object nearest to a client point within hitBox; of equal distances the first
    // found. None when nothing is that near.
    kwnRec_S* HitTest(mvPoint_S client);

private:
    AreaMapWnd_V& view_;
};
