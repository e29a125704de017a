// What the document announces after a write to the store or a change of the selection, and the
// selection itself. The document owns the selection as record ids; the map views, the POI List,
// the Properties pane, the tip and the pages read it from there, and every view and pane
// refreshes from the one notice that follows each change (CLomzoDoc::Announce).
#pragma once

#include <cstdint>

struct kwnDB_S;
struct kwnMapRec_S;
struct kwnRec_S;

// The bits of a notice (the hint of UpdateAllViews; 0 there stands for docChangeObjects).
enum docChange_E : int {
    docChangeObjects = 1,    // records were written: added, edited, moved or deleted
    docChangeSelection = 2,  // the selection is another record, or none
    docChangeOpened = 4,     // a project was opened or made
    docChangeClosed = 8,     // the open project was closed
};

// The record chosen on a map: the map whose view it was chosen on, the record's kind
// (kwnObjPOI, kwnObjCP) and id. Ids, not pointers: a record deleted meanwhile resolves to none.
struct docSelection_S {
    int32_t mapId = 0;
    int kind = 0;
    int32_t recId = 0;

    bool IsEmpty() const { return kind == 0 || recId == 0; }
    bool operator==(const docSelection_S&) const = default;
};

// The selection of rec chosen on map (nothing selected there when rec is null).
docSelection_S DocSelectionOf(const kwnMapRec_S* map, const kwnRec_S* rec);
// The live record a selection names; none when it is empty or the record is gone.
kwnRec_S* DocSelectedRec(kwnDB_S* db, const docSelection_S& selection);
