/*
 * Turns a chosen record into an id-based selection, and a selection back into the live record.
 */
#include "app/desktop/logic/DocChange.h"

#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnRecords.h"

docSelection_S DocSelectionOf(const kwnMapRec_S* map, const kwnRec_S* rec) {
    docSelection_S s;
    // A null rec leaves kind and recId at 0, so the result IsEmpty.
    s.mapId = map ? map->id : 0;
    if (rec) {
        s.kind = rec->objType;
        s.recId = rec->id;
    }
    return s;
}

kwnRec_S* DocSelectedRec(kwnDB_S* db, const docSelection_S& selection) {
    if (!db || selection.IsEmpty()) return nullptr;
    return kwnGetLiveObj(db, static_cast<uint8_t>(selection.kind), selection.recId);
}
