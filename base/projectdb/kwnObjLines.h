// Object interface: lines and their waypoints. Neither program creates them; they are read,
// and deleted with the POI type they belong to. Conventions in kwnObject.h.
//
//   Line  fTypeID its POI type, fWPID its first waypoint, fParentID its parent line (0: none).
//   WP    fParentID its line, fTypeID its POI type, fMapID its map; fNextID/fPrevID chain the
//         line's waypoints from the line's fWPID (0 at either end).
#pragma once

#include "base/projectdb/kwnObject.h"

// Deletes the line's waypoints, its sub-lines (each with its own), then the line. A loop of
// parent ids in a crafted file is entered once per line.
bool kwnDeleteLine(kwnLineRec_S* line);
// Takes the waypoint out of its line's chain (its previous waypoint, or the line when it is
// first, and its next waypoint are joined), then deletes it.
bool kwnDeleteWayPnt(kwnWayPntRec_S* wayPnt);
// The line's waypoints (WP rows whose fParentID is the line), in row order.
int kwnGetLineWayPnts(kwnLineRec_S* line, kwnObjList_S* list);
// The line's sub-lines (Line rows whose fParentID is the line), in row order.
int kwnGetSubLines(kwnLineRec_S* line, kwnObjList_S* list);
kwnLineRec_S* kwnGetWayPntLine(kwnWayPntRec_S* wayPnt);
