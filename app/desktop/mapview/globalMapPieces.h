// The global map's pieces: where the pictures of the calibrated maps go on the global map's
// view (or on another window over its image, such as the Overview). Pure geometry over the
// views' calibrations; the window that draws them scales the pictures.
#pragma once

#include <functional>
#include <vector>

#include "app/desktop/mapview/mapGeometry.h"

class AreaMapWnd_V;

// One calibrated map on the global map: where its picture goes for a client area.
struct globalPiece_S {
    AreaMapWnd_V* view = nullptr;  // the map's own view; its image is the source
    mvRect_S box;                  // client rectangle the whole map is drawn into, upright
    mvRect_S part;                 // the box within the client area: what is drawn
};

// On the global map's view: the calibrated maps (their views, in the environment's order) whose
// extents meet the client area, each with its box and the part of it inside the area. A rotated
// map's corners only bound its box. None on any other map or while the global calibration
// cannot convert.
std::vector<globalPiece_S> mapGlobalPieces(AreaMapWnd_V& global, const mvRect_S& clientArea);
// The same for another window over the global map's image (the Overview): imageArea is the
// client area in image pixels, imageToClient that window's conversion.
std::vector<globalPiece_S> mapGlobalPiecesFor(AreaMapWnd_V& global, const mvRect_S& clientArea,
                                              const mvRect_S& imageArea,
                                              const std::function<mvPoint_S(mvPoint_S)>& imageToClient);
