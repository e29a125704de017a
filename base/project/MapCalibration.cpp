/*
 * Fills a calibration transform from a map's stored calibration points. It empties the transform,
 * queries the map's points into a list, and adds each point's pixel position with its longitude
 * and latitude in list order.
 */
#include "base/project/MapCalibration.h"

#include "base/geo/CalibTransform.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnRecords.h"

int prjLoadMapCalibration(kwnMapRec_S* map, CalibTransform_C& calib) {
    calib.Free();
    if (!map) return 0;
    kwnObjList_S points;
    kwnGetMapCalibPnts(map, &points);
    for (kwnCalibPntRec_S* p : kwnListRecs<kwnCalibPntRec_S>(points)) {
        const kwnPixel_S px = kwnGetCalibPntPixel(p);
        const kwnLonLat_S ll = kwnGetObjLatLong(p);
        calib.AddPnt(px.x, px.y, ll.lon, ll.lat);
    }
    return calib.GetCount();
}
