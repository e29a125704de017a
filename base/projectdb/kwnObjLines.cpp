/*
 * Deletes lines and waypoints inside one kwnChange_C, and finds a line's waypoints, its sub-lines
 * and a waypoint's line through child-row queries. Each function returns false, 0 or null when
 * kwnLiveRecDB gives no database. kwnDeleteLine walks the sub-line tree with an explicit stack.
 * kwnDeleteWayPnt joins the waypoint's neighbours in the chain before removing it.
 */
#include "base/projectdb/kwnObjLines.h"

#include <vector>

bool kwnDeleteLine(kwnLineRec_S* line) {
    kwnDB_S* db = kwnLiveRecDB(line);
    if (!db) return false;
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    // Depth first without recursion: a line's waypoints go when it is entered, the line itself
    // once all its sub-lines are gone. A sub-line met twice (a loop of parent ids in a crafted
    // file) is entered once.
    struct step_S {
        kwnLineRec_S* line;
        bool entered;
    };
    // The root is marked visited at once, so a sub-line whose parent chain loops back to it is
    // never pushed again.
    std::vector<step_S> pending{{line, false}};
    kwnVisited_C visited;
    visited.Visit(line->id);
    while (!pending.empty()) {
        // top is a reference into the vector and is used only before the push_back calls below,
        // because a push may reallocate and leave it dangling.
        step_S& top = pending.back();
        if (top.entered) {
            kwnLineRec_S* done = top.line;
            pending.pop_back();
            if (!kwnDeleteObj(done)) return false;
            continue;
        }
        // The entry stays on the stack marked entered, so the line is deleted only after every
        // sub-line pushed above it has been popped.
        top.entered = true;
        kwnLineRec_S* current = top.line;
        kwnObjList_S wayPnts;
        kwnGetLineWayPnts(current, &wayPnts);
        for (kwnRec_S* wp : kwnListRecs(wayPnts)) {
            if (!kwnDeleteObj(wp)) return false;
        }
        kwnObjList_S subLines;
        kwnGetSubLines(current, &subLines);
        const std::vector<kwnRec_S*> subs = kwnListRecs(subLines);
        // Pushing in reverse puts the first sub-line in row order on top. For example, subs A, B,
        // C are pushed C, B, A, and A is handled first.
        for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
            if (visited.Visit((*it)->id)) pending.push_back({static_cast<kwnLineRec_S*>(*it), false});
        }
    }
    return change.Commit();
}

bool kwnDeleteWayPnt(kwnWayPntRec_S* wayPnt) {
    kwnDB_S* db = kwnLiveRecDB(wayPnt);
    if (!db) return false;
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    // A waypoint whose line is not live is deleted without relinking anything.
    if (kwnLineRec_S* line = kwnGetWayPntLine(wayPnt)) {
        auto* prev = kwnGetLive<kwnWayPntRec_S>(db, kwnObjWP, wayPnt->fPrevID);
        auto* next = kwnGetLive<kwnWayPntRec_S>(db, kwnObjWP, wayPnt->fNextID);
        // A missing or self-linked previous waypoint means this one heads the chain. For example,
        // with fWPID 5 and chain 5→7, deleting 5 sets the line's fWPID to 7 and 7's fPrevID to 0.
        if (prev && prev != wayPnt) {
            if (prev->fNextID != wayPnt->fNextID) {
                prev->fNextID = wayPnt->fNextID;
                kwnSaveObj(prev);
            }
        } else if (line->fWPID != wayPnt->fNextID) {
            line->fWPID = wayPnt->fNextID;
            kwnSaveObj(line);
        }
        if (next && next != wayPnt && next->fPrevID != wayPnt->fPrevID) {
            next->fPrevID = wayPnt->fPrevID;
            kwnSaveObj(next);
        }
    }
    // The result of this delete is not checked; only Commit decides the return value.
    kwnDeleteObj(wayPnt);
    return change.Commit();
}

int kwnGetLineWayPnts(kwnLineRec_S* line, kwnObjList_S* list) {
    kwnDB_S* db = kwnLiveRecDB(line);
    return db ? kwnGetChildObjs(db, kwnObjWP, list, kwnObjLine, line->id) : 0;
}

int kwnGetSubLines(kwnLineRec_S* line, kwnObjList_S* list) {
    kwnDB_S* db = kwnLiveRecDB(line);
    return db ? kwnGetChildObjs(db, kwnObjLine, list, kwnObjLine, line->id) : 0;
}

kwnLineRec_S* kwnGetWayPntLine(kwnWayPntRec_S* wayPnt) {
    kwnDB_S* db = kwnLiveRecDB(wayPnt);
    return db ? kwnGetLive<kwnLineRec_S>(db, kwnObjLine, wayPnt->fParentID) : nullptr;
}
