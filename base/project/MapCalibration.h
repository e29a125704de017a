// A map's calibration from its stored calibration points, as both programs' map views load it.
#pragma once

class CalibTransform_C;
struct kwnMapRec_S;

// Empties calib, then adds each of the map's stored calibration points (pixel and
// longitude/latitude) in the order of the query, whether or not the map is flagged calibrated.
// Does not solve. Returns the number of points (0 for a null map).
int prjLoadMapCalibration(kwnMapRec_S* map, CalibTransform_C& calib);
