/*
 * Manages POI types as a tree linked by fParentID. Each type's field definitions form a doubly
 * linked chain that starts at the type's fValID and runs through fPrevID/fNextID. Field values are
 * link rows from a start object to a field, and annotations are text props named
 * kwnAnnotationName. Multi-record writes run inside a kwnChange_C. Chain edits go through
 * recEdits_C, which snapshots a record before its first change and saves it only if its bytes end
 * up different. Walks over parents and chains use kwnVisited_C, so a loop in stored ids ends the
 * walk instead of repeating it. Deleting a type removes its subtree bottom-up, moving POIs to the
 * surviving parent.
 */
#include "base/projectdb/kwnObjTypes.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "base/projectdb/kwnObjLines.h"
#include "base/projectdb/kwnQuery.h"

namespace {

// Records whose link fields an operation changes: each is saved once at the end, and only
// when its fields differ from what they were when first touched, so a move that ends where it
// started writes nothing.
class recEdits_C {
public:
    explicit recEdits_C(kwnDB_S* db) : db_(db) {}
    // Only the first Touch of a record takes a snapshot; later ones return at once, so the
    // snapshot is always the state before the operation began.
    void Touch(kwnRec_S* rec) {
        for (const entry_S& e : entries_) {
            if (e.rec == rec) return;
        }
        // The snapshot size is the record size of the table's kind, and the record's bytes are
        // copied raw.
        const size_t size = kwnRecSize(kwnGetTypeKind(db_->schema, rec->objType));
        const auto* bytes = reinterpret_cast<const unsigned char*>(rec);
        entries_.push_back(entry_S{rec, std::vector<unsigned char>(bytes, bytes + size)});
    }
    void SaveChanged() {
        for (const entry_S& e : entries_) {
            // Compares the whole record with its snapshot. Moving a field to where it already sits
            // restores every byte, so nothing is saved.
            if (std::memcmp(e.before.data(), e.rec, e.before.size()) != 0) kwnSaveObj(e.rec);
        }
        // Clearing lets the same object be used for another batch.
        entries_.clear();
    }

private:
    struct entry_S {
        kwnRec_S* rec;
        std::vector<unsigned char> before;
    };
    kwnDB_S* db_;
    std::vector<entry_S> entries_;
};

// Takes a field out of its type's chain: its previous field (or the type, when it has none)
// and its next field are joined.
void unlinkField(kwnDB_S* db, kwnTypeRec_S* type, kwnFieldDefRec_S* field, recEdits_C& edits) {
    // A dangling prev or next id yields null and is treated as no neighbour.
    kwnFieldDefRec_S* prev = kwnGetLive<kwnFieldDefRec_S>(db, kwnObjValD, field->fPrevID);
    kwnFieldDefRec_S* next = kwnGetLive<kwnFieldDefRec_S>(db, kwnObjValD, field->fNextID);
    // With no live previous field, or one that is the field itself, the field counts as first and
    // the type's head moves to its successor. Unlinking A from A<->B<->C sets fValID to B and
    // B.fPrevID to 0.
    if (prev && prev != field) {
        edits.Touch(prev);
        prev->fNextID = field->fNextID;
    } else {
        edits.Touch(type);
        type->fValID = field->fNextID;
    }
    // The field's own fPrevID/fNextID stay as they were. Callers overwrite them or delete the
    // field.
    if (next && next != field) {
        edits.Touch(next);
        next->fPrevID = field->fPrevID;
    }
}

// True when anc is a proper ancestor of type.
bool isProperAncestor(kwnTypeRec_S* anc, kwnTypeRec_S* type) {
    // type is marked visited first, so a parent loop leading back to it stops the walk, and a type
    // is never its own proper ancestor.
    kwnVisited_C visited;
    visited.Visit(type->id);
    for (kwnTypeRec_S* t = kwnGetParentType(type); t && visited.Visit(t->id); t = kwnGetParentType(t)) {
        if (t == anc) return true;
    }
    return false;
}


// Steps 1 to 5 of a type's deletion, once its sub-types are gone; then the type itself. False
// at the first write that fails.
bool deleteOneType(kwnDB_S* db, kwnTypeRec_S* type) {
    kwnTypeRec_S* parent = kwnGetParentType(type);
    // p is 0 when there is no parent or the type names itself as parent.
    const int32_t p = parent && parent != type ? parent->id : 0;
    kwnObjList_S poiList;
    kwnGetTypePois(type, &poiList);
    const std::vector<kwnPoiRec_S*> pois = kwnListRecs<kwnPoiRec_S>(poiList);
    std::unordered_set<int32_t> poiIds;
    for (const kwnPoiRec_S* poi : pois) poiIds.insert(poi->id);
    kwnLinksByStart_C values;
    // One query loads the values of all of the type's POIs at once.
    values.Load(db, kwnObjVal, kwnObjPOI, poiIds);
    for (kwnPoiRec_S* poi : pois) {
        // Every value of each POI is deleted, not only those of this type's fields, each with its
        // annotations.
        for (kwnRec_S* v : values.Of(poi->id)) {
            if (!kwnDeleteValue(static_cast<kwnValueRec_S*>(v))) return false;
        }
        // The POI moves to the parent and is saved only if its type id changes.
        if (poi->fTypeID != p) {
            poi->fTypeID = p;
            if (!kwnSaveObj(poi)) return false;
        }
    }
    kwnObjList_S lines;
    kwnGetTypeLines(type, &lines);
    for (kwnLineRec_S* line : kwnListRecs<kwnLineRec_S>(lines)) {
        if (!line->deleted && !kwnDeleteLine(line)) return false;
    }
    kwnObjList_S wayPnts;
    // Waypoints are found as children of the type row.
    kwnGetChildObjs(db, kwnObjWP, &wayPnts, kwnObjTypeD, type->id);
    for (kwnWayPntRec_S* wp : kwnListRecs<kwnWayPntRec_S>(wayPnts)) {
        if (!wp->deleted && !kwnDeleteWayPnt(wp)) return false;
    }
    kwnObjList_S fields;
    kwnGetTypeFields(type, &fields);
    for (kwnFieldDefRec_S* field : kwnListRecs<kwnFieldDefRec_S>(fields)) {
        // kwnRemoveTypeField also deletes each field's remaining values and unlinks it from the
        // chain.
        if (!kwnRemoveTypeField(field)) return false;
    }
    return kwnDeleteObj(type);
}

}  // namespace

// --- POI types ---

kwnTypeRec_S* kwnCreateTypeRec(kwnDB_S* db, kwnTypeRec_S* parent, const char16_t* name, const char16_t* icon) {
    // Writes the row only: there is no sibling order and no change of its own; kwnNewType adds
    // both.
    if (!kwnIsOpen(db)) return kwnRefuse(db, kwnNotOpenText), nullptr;
    return kwnCreateRec<kwnTypeRec_S>(db, kwnObjTypeD, [&](kwnTypeRec_S* t) {
        t->fName = kwnDBInternText(db, name);
        t->fIcon = kwnDBInternText(db, icon);
        t->fParentID = parent ? parent->id : 0;
    });
}

kwnTypeRec_S* kwnNewType(kwnDB_S* db, kwnTypeRec_S* parent, const char16_t* name, const char16_t* icon) {
    if (!kwnIsOpen(db)) return kwnRefuse(db, kwnNotOpenText), nullptr;
    if (!name || !icon) return kwnRefuse(db, u"A type needs a name and an icon."), nullptr;
    // A parent from another or a closed database is refused before anything is written.
    if (parent && kwnLiveRecDB(parent) != db) return kwnRefuse(db, u"The parent type is not a type of this project."), nullptr;
    kwnChange_C change(db);
    if (!change.Begin()) return nullptr;
    kwnObjList_S siblings;
    // Siblings are counted before the new type exists, so fOrder is one past the count: with 3
    // siblings it gets 4.
    const int n = kwnGetChildObjs(db, kwnObjTypeD, &siblings, kwnObjTypeD, parent ? parent->id : 0);
    kwnTypeRec_S* type = kwnCreateTypeRec(db, parent, name, icon);
    if (!type) return nullptr;
    type->fOrder = n + 1;
    // The order is saved as a second write of the new row; both writes are inside the change.
    kwnSaveObj(type);
    return change.Commit() ? type : nullptr;
}

bool kwnDeleteType(kwnTypeRec_S* type) {
    kwnDB_S* db = kwnLiveRecDB(type);
    if (!db) return false;
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    // The subtree in pre-order, walked without recursion so that a deep or looping tree from a
    // crafted file neither exhausts the stack nor runs forever.
    std::vector<kwnTypeRec_S*> order;
    std::vector<kwnTypeRec_S*> pending{type};
    kwnVisited_C visited;
    // The root is marked first, so a child pointing back to it is not queued again.
    visited.Visit(type->id);
    while (!pending.empty()) {
        kwnTypeRec_S* t = pending.back();
        pending.pop_back();
        order.push_back(t);
        kwnObjList_S children;
        kwnGetChildTypes(t, &children);
        for (kwnTypeRec_S* c : kwnListRecs<kwnTypeRec_S>(children)) {
            // Only unseen types are queued. A type reachable twice, or by a loop, is listed once.
            if (visited.Visit(c->id)) pending.push_back(c);
        }
    }
    // Sub-types go before their parents: each moves its POIs to its parent, which still lives,
    // and the parent moves them on, so they end on the nearest ancestor that survives.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        // Walking the pre-order list backwards puts every descendant before its ancestors. Types
        // already deleted are skipped.
        if (!(*it)->deleted && !deleteOneType(db, *it)) break;
    }
    return change.Commit();
}

bool kwnSetTypeIcon(kwnTypeRec_S* type, const char16_t* text) {
    if (!type) return false;
    // A null type is refused with false.
    return kwnSetRecText(type, type->fIcon, text);
}

bool kwnMoveType(kwnTypeRec_S* type, kwnTypeRec_S* after) {
    kwnDB_S* db = kwnLiveRecDB(type);
    if (!db) return false;
    if (type == after) return kwnRefuse(db, u"A type cannot be placed after itself.");
    kwnTypeRec_S* parent = kwnGetParentType(type);
    // after must be a live type of this database with the same parent; a null after skips that
    // check.
    if (after && (kwnLiveRecDB(after) != db || kwnGetParentType(after) != parent))
        return kwnRefuse(db, u"A type can be placed only after another type of the same parent.");
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    kwnObjList_S siblings;
    // The sibling list includes type itself, which kwnPlaceAmongSiblings repositions.
    kwnGetChildObjs(db, kwnObjTypeD, &siblings, kwnObjTypeD, parent ? parent->id : 0);
    kwnPlaceAmongSiblings(kwnListRecs<kwnTypeRec_S>(siblings), type, after);
    return change.Commit();
}

kwnTypeRec_S* kwnGetParentType(kwnTypeRec_S* type) {
    kwnDB_S* db = kwnLiveRecDB(type);
    // Null when the record is not live or no live type has fParentID.
    return db ? kwnGetLive<kwnTypeRec_S>(db, kwnObjTypeD, type->fParentID) : nullptr;
}

int kwnGetChildTypes(kwnTypeRec_S* type, kwnObjList_S* list) {
    kwnDB_S* db = kwnLiveRecDB(type);
    return db ? kwnGetChildObjs(db, kwnObjTypeD, list, kwnObjTypeD, type->id) : 0;
}

int kwnGetTypePois(kwnTypeRec_S* type, kwnObjList_S* list) {
    kwnDB_S* db = kwnLiveRecDB(type);
    // POIs are children of a type by their type id, the same query shape as for sub-types and
    // lines.
    return db ? kwnGetChildObjs(db, kwnObjPOI, list, kwnObjTypeD, type->id) : 0;
}

int kwnGetTypeLines(kwnTypeRec_S* type, kwnObjList_S* list) {
    kwnDB_S* db = kwnLiveRecDB(type);
    return db ? kwnGetChildObjs(db, kwnObjLine, list, kwnObjTypeD, type->id) : 0;
}

kwnTypeRec_S* kwnGetPoiType(kwnPoiRec_S* poi) {
    kwnDB_S* db = kwnLiveRecDB(poi);
    return db ? kwnGetLive<kwnTypeRec_S>(db, kwnObjTypeD, poi->fTypeID) : nullptr;
}

// --- Field definitions ---

kwnFieldDefRec_S* kwnCreateFieldDefRec(kwnDB_S* db, const char16_t* name, uint8_t fieldType, kwnTypeRec_S* type,
                                       kwnFieldDefRec_S* previous) {
    if (!kwnIsOpen(db)) return kwnRefuse(db, kwnNotOpenText), nullptr;
    // The type must be live in this database; a null type also fails this test.
    if (kwnLiveRecDB(type) != db) return kwnRefuse(db, u"The field's type is not a type of this project."), nullptr;
    if (previous && kwnLiveRecDB(previous) != db)
        return kwnRefuse(db, u"The field before the new one is not a field of this project."), nullptr;
    kwnChange_C change(db);
    if (!change.Begin()) return nullptr;
    // Without a previous field the new one goes first; it keeps the chain that followed.
    kwnFieldDefRec_S* follower = kwnGetLive<kwnFieldDefRec_S>(
        db, kwnObjValD, previous ? previous->fNextID : type->fValID);
    kwnFieldDefRec_S* field = kwnCreateRec<kwnFieldDefRec_S>(db, kwnObjValD, [&](kwnFieldDefRec_S* f) {
        f->fName = kwnDBInternText(db, name);
        f->fObjType = fieldType;
        f->fParentID = type->id;
        f->fPrevID = previous ? previous->id : 0;
        // Inserting X after A in A<->B gives X.prev = A and X.next = B here, then A.next = X and
        // B.prev = X below.
        f->fNextID = follower ? follower->id : 0;
    });
    if (!field) return nullptr;
    // The new row is written before anything points to it, so a failed write leaves the
    // chain as it was.
    recEdits_C edits(db);
    if (previous) {
        edits.Touch(previous);
        previous->fNextID = field->id;
    } else {
        edits.Touch(type);
        type->fValID = field->id;
    }
    // The check keeps the new row from being made its own predecessor.
    if (follower && follower != field) {
        edits.Touch(follower);
        follower->fPrevID = field->id;
    }
    // Saves only the neighbours and the type whose link fields really changed.
    edits.SaveChanged();
    return change.Commit() ? field : nullptr;
}

kwnFieldDefRec_S* kwnAddTypeField(kwnDB_S* db, const char16_t* name, kwnTypeRec_S* type, uint8_t fieldType) {
    if (!kwnIsOpen(db)) return kwnRefuse(db, kwnNotOpenText), nullptr;
    if (kwnLiveRecDB(type) != db) return kwnRefuse(db, u"The field's type is not a type of this project."), nullptr;
    kwnFieldDefRec_S* last = nullptr;
    kwnVisited_C visited;
    // Finds the last field, stopping at the first id seen twice.
    for (kwnFieldDefRec_S* f = kwnGetLive<kwnFieldDefRec_S>(db, kwnObjValD, type->fValID); f && visited.Visit(f->id);
         f = kwnGetLive<kwnFieldDefRec_S>(db, kwnObjValD, f->fNextID)) {
        last = f;
    }
    // A chain that loops back has no end; the new field goes after the last one met, and
    // the link that closed the loop is replaced by it.
    const int32_t loopTo = last ? last->fNextID : 0;
    const bool closesLoop = loopTo != 0 && visited.Seen(loopTo);
    if (closesLoop) last->fNextID = 0;
    kwnFieldDefRec_S* field = kwnCreateFieldDefRec(db, name, fieldType, type, last);
    // Creation failed, so B's cleared link is put back in memory; it was never saved.
    if (!field && closesLoop) last->fNextID = loopTo;
    return field;
}

bool kwnRemoveTypeField(kwnFieldDefRec_S* field) {
    kwnDB_S* db = kwnLiveRecDB(field);
    if (!db) return false;
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    kwnObjList_S values;
    kwnGetFieldValues(field, &values);
    // Values go first, each with its annotations, while the field still exists.
    for (kwnValueRec_S* v : kwnListRecs<kwnValueRec_S>(values)) {
        if (!kwnDeleteValue(v)) return false;
    }
    // A field whose type is gone is deleted without touching any chain.
    if (kwnTypeRec_S* type = kwnGetFieldDefType(field)) {
        recEdits_C edits(db);
        unlinkField(db, type, field, edits);
        edits.SaveChanged();
    }
    kwnDeleteObj(field);
    return change.Commit();
}

bool kwnMoveTypeField(kwnFieldDefRec_S* field, kwnFieldDefRec_S* after) {
    kwnDB_S* db = kwnLiveRecDB(field);
    if (!db) return false;
    if (field == after) return kwnRefuse(db, u"A field cannot be placed after itself.");
    kwnTypeRec_S* type = kwnGetFieldDefType(field);
    if (!type) return kwnRefuse(db, u"The field belongs to no type.");
    if (after && (kwnLiveRecDB(after) != db || kwnGetFieldDefType(after) != type))
        return kwnRefuse(db, u"A field can be placed only after another field of its type.");
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    recEdits_C edits(db);
    if (after) {
        // followerId is read after unlinkField, which may have changed after->fNextID. Moving A
        // after B in A,B,C gives B,A,C with C.fPrevID = A.
        unlinkField(db, type, field, edits);
        edits.Touch(field);
        edits.Touch(after);
        const int32_t followerId = after->fNextID;
        field->fPrevID = after->id;
        field->fNextID = followerId;
        after->fNextID = field->id;
        kwnFieldDefRec_S* follower = kwnGetLive<kwnFieldDefRec_S>(db, kwnObjValD, followerId);
        // Moving a field after its current predecessor gives back the same bytes, so SaveChanged
        // writes nothing.
        if (follower && follower != field) {
            edits.Touch(follower);
            follower->fPrevID = field->id;
        }
    } else {
        // Already first: committed without any write.
        if (type->fValID == field->id) return change.Commit();
        unlinkField(db, type, field, edits);
        // Read after unlinkField, which rewrites fValID when the field has no live previous field.
        const int32_t oldFirstId = type->fValID;
        edits.Touch(field);
        field->fPrevID = 0;
        field->fNextID = oldFirstId;
        kwnFieldDefRec_S* oldFirst = kwnGetLive<kwnFieldDefRec_S>(db, kwnObjValD, oldFirstId);
        if (oldFirst && oldFirst != field) {
            edits.Touch(oldFirst);
            oldFirst->fPrevID = field->id;
        }
        edits.Touch(type);
        type->fValID = field->id;
    }
    edits.SaveChanged();
    return change.Commit();
}

int kwnGetTypeFields(kwnTypeRec_S* type, kwnObjList_S* list) {
    kwnDB_S* db = kwnLiveRecDB(type);
    if (!db || !list) return 0;
    int count = 0;
    kwnVisited_C visited;
    // The count equals the fields appended; a loop in the chain ends the list at the first repeat.
    for (kwnFieldDefRec_S* f = kwnGetLive<kwnFieldDefRec_S>(db, kwnObjValD, type->fValID); f && visited.Visit(f->id);
         f = kwnGetLive<kwnFieldDefRec_S>(db, kwnObjValD, f->fNextID)) {
        list->AddTail(f);
        ++count;
    }
    return count;
}

kwnTypeRec_S* kwnGetFieldDefType(kwnFieldDefRec_S* field) {
    kwnDB_S* db = kwnLiveRecDB(field);
    return db ? kwnGetLive<kwnTypeRec_S>(db, kwnObjTypeD, field->fParentID) : nullptr;
}

int kwnGetFieldValues(kwnFieldDefRec_S* field, kwnObjList_S* list) {
    kwnDB_S* db = kwnLiveRecDB(field);
    // Values are matched by their end only, whatever object they start at.
    return db ? kwnDBSelectLinkIDs(db->schema, list, kwnObjVal, 0, 0, kwnObjValD, field->id) : 0;
}

// --- Field values ---

kwnValueRec_S* kwnNewValue(kwnDB_S* db, kwnRec_S* start, kwnFieldDefRec_S* field, const char16_t* text) {
    if (!kwnIsOpen(db)) return kwnRefuse(db, kwnNotOpenText), nullptr;
    return kwnCreateRec<kwnValueRec_S>(db, kwnObjVal, [&](kwnValueRec_S* v) {
        // A null start or field leaves those link fields as created; a value made without a field
        // is invisible to queries by field.
        if (start) {
            v->fStartType = start->objType;
            v->fStartID = start->id;
        }
        if (field) {
            v->fEndType = kwnObjValD;
            v->fEndID = field->id;
        }
        v->fValue = kwnDBInternText(db, text);
    });
}

bool kwnSetValueText(kwnValueRec_S* value, const char16_t* text) {
    if (!value) return false;
    return kwnSetRecText(value, value->fValue, text);
}

bool kwnSetValueFieldDef(kwnValueRec_S* value, kwnFieldDefRec_S* field) {
    kwnDB_S* db = kwnLiveRecDB(value);
    if (!db) return kwnRefuse(value ? kwnRecDB(value) : nullptr, u"The value to change is not in the open project.");
    if (kwnLiveRecDB(field) != db) return kwnRefuse(db, u"A value can point only to a field of its own project.");
    // A value made without a field has no end type; without one it would stay invisible to
    // every query by field.
    if (value->fEndID == field->id && value->fEndType == kwnObjValD) return true;
    const int32_t oldId = value->fEndID;
    const uint8_t oldType = value->fEndType;
    value->fEndID = field->id;
    value->fEndType = kwnObjValD;
    if (kwnSaveObj(value)) return true;
    // A failed save restores both end fields in memory.
    value->fEndID = oldId;
    value->fEndType = oldType;
    return false;
}

kwnFieldDefRec_S* kwnGetValueFieldDef(kwnValueRec_S* value) {
    kwnDB_S* db = kwnLiveRecDB(value);
    return db ? kwnGetLive<kwnFieldDefRec_S>(db, kwnObjValD, value->fEndID) : nullptr;
}

kwnRec_S* kwnGetLinkStart(kwnLinkRec_S* link) {
    kwnDB_S* db = kwnLiveRecDB(link);
    return db ? kwnGetLiveObj(db, link->fStartType, link->fStartID) : nullptr;
}

kwnValueRec_S* kwnGetPoiFieldValue(kwnPoiRec_S* poi, kwnFieldDefRec_S* field) {
    kwnDB_S* db = kwnLiveRecDB(poi);
    if (!db || !field) return nullptr;
    kwnObjList_S list;
    kwnDBSelectLinkIDs(db->schema, &list, kwnObjVal, kwnObjPOI, poi->id, kwnObjValD, field->id);
    // Only the first matching value is returned; null when there is none.
    return static_cast<kwnValueRec_S*>(list.GetHead());
}

int kwnGetPoiValues(kwnTypeRec_S* type, kwnPoiRec_S* poi, kwnObjList_S* list) {
    kwnDB_S* db = kwnLiveRecDB(poi);
    if (!db || !list) return 0;
    // A null type returns every value of the POI in query order.
    if (!type) return kwnDBSelectLinkIDs(db->schema, list, kwnObjVal, kwnObjPOI, poi->id, 0, 0);
    kwnObjList_S fields;
    if (kwnGetTypeFields(type, &fields) == 0) return 0;
    // One query of the POI's values, sorted by field here: each query reads the whole table.
    kwnObjList_S all;
    kwnDBSelectLinkIDs(db->schema, &all, kwnObjVal, kwnObjPOI, poi->id, 0, 0);
    int count = 0;
    // Output follows the field chain. With fields F1, F2 and values v(F2), v(F1), the list is
    // v(F1), v(F2). Values of fields outside the type are left out.
    for (const kwnObjNode_S* f = fields.head; f; f = f->next) {
        for (const kwnObjNode_S* n = all.head; n; n = n->next) {
            const auto* v = static_cast<const kwnValueRec_S*>(n->rec);
            if (v->fEndType != kwnObjValD || v->fEndID != f->rec->id) continue;
            list->AddTail(n->rec);
            ++count;
        }
    }
    return count;
}

bool kwnDeleteValue(kwnValueRec_S* value) {
    kwnDB_S* db = kwnLiveRecDB(value);
    if (!db) return false;
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    // Repeats until no annotation is found, so several notes on one value are all deleted.
    while (kwnPropRec_S* note = kwnFindAnnotationProp(db, value)) {
        if (!kwnDeleteObj(note)) return false;
    }
    kwnDeleteObj(value);
    return change.Commit();
}

bool kwnDeletePoiValues(kwnPoiRec_S* poi, kwnTypeRec_S* type) {
    kwnDB_S* db = kwnLiveRecDB(poi);
    if (!db) return false;
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    kwnObjList_S values;
    // With a null type every value of the POI is deleted.
    kwnGetPoiValues(type, poi, &values);
    for (kwnValueRec_S* v : kwnListRecs<kwnValueRec_S>(values)) {
        if (!kwnDeleteValue(v)) return false;
    }
    return change.Commit();
}

bool kwnChangePoiType(kwnTypeRec_S* newType, kwnPoiRec_S* poi) {
    kwnDB_S* db = kwnLiveRecDB(poi);
    if (!db) return false;
    if (newType && kwnLiveRecDB(newType) != db) return kwnRefuse(db, u"The new type is not a type of this project.");
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    if (kwnTypeRec_S* old = kwnGetPoiType(poi)) {
        // The new type is below the old one. It inherits the old type's fields, so every value
        // stays.
        if (newType && isProperAncestor(old, newType)) {
            // Down the tree: the new type carries every field the POI has.
        } else if (newType && isProperAncestor(newType, old)) {
            // Moving up: values of the types from old up to, but not including, newType are
            // removed. For chain C->B->A with newType A, those of C and B go.
            for (kwnTypeRec_S* t : kwnGetTypeChain(old)) {
                if (t == newType) break;
                kwnDeletePoiValues(poi, t);
            }
        } else {
            // Sideways: the nearest common ancestor is the first type of newType's chain that is
            // also in old's chain. newBranch holds the types before it.
            const std::vector<kwnTypeRec_S*> oldChain = kwnGetTypeChain(old);
            kwnTypeRec_S* common = nullptr;
            std::vector<kwnTypeRec_S*> newBranch;
            if (newType) {
                for (kwnTypeRec_S* t : kwnGetTypeChain(newType)) {
                    if (std::find(oldChain.begin(), oldChain.end(), t) != oldChain.end()) {
                        common = t;
                        break;
                    }
                    newBranch.push_back(t);
                }
            }
            // No common ancestor, or no new type, removes every value of the POI.
            if (!common) {
                kwnDeletePoiValues(poi, nullptr);
            } else {
                kwnObjList_S valueList;
                // Gathers the values of the old types below the common ancestor; values of shared
                // ancestors stay.
                for (kwnTypeRec_S* t : oldChain) {
                    if (t == common) break;
                    kwnGetPoiValues(t, poi, &valueList);
                }
                kwnObjList_S fieldList;
                for (kwnTypeRec_S* t : newBranch) kwnGetTypeFields(t, &fieldList);
                std::vector<kwnFieldDefRec_S*> fields = kwnListRecs<kwnFieldDefRec_S>(fieldList);
                for (kwnValueRec_S* v : kwnListRecs<kwnValueRec_S>(valueList)) {
                    if (v->deleted) continue;
                    kwnFieldDefRec_S* d = kwnGetValueFieldDef(v);
                    auto match = fields.end();
                    if (d) {
                        match = std::find_if(fields.begin(), fields.end(), [d](kwnFieldDefRec_S* f) {
                            // A value moves to the same field or to one with the same kind and
                            // interned name. Each new field takes one value, as the erase below
                            // ensures.
                            return f == d || (f->fObjType == d->fObjType && f->fName == d->fName);
                        });
                    }
                    if (match == fields.end()) {
                        // A value with no matching field in the new branch is deleted.
                        kwnDeleteValue(v);
                        continue;
                    }
                    if (!kwnSetValueFieldDef(v, *match)) return false;
                    fields.erase(match);
                }
            }
        }
    }
    // A null new type stores 0.
    const int32_t newId = newType ? newType->id : 0;
    if (poi->fTypeID != newId) {
        poi->fTypeID = newId;
        kwnSaveObj(poi);
    }
    return change.Commit();
}

// --- Annotations ---

kwnPropRec_S* kwnFindAnnotationProp(kwnDB_S* db, kwnRec_S* object) {
    if (!kwnIsOpen(db) || !object) return nullptr;
    kwnObjList_S props;
    // Reads every text prop of the object and returns the first named as an annotation, compared
    // by interned pointer.
    kwnDBSelectPropIDs(db->schema, &props, kwnObjPropText, object->objType, object->id);
    const char16_t* name = kwnDBInternText(db, kwnAnnotationName);
    for (const kwnObjNode_S* n = props.head; n; n = n->next) {
        auto* prop = static_cast<kwnPropRec_S*>(n->rec);
        if (prop->fName == name) return prop;
    }
    return nullptr;
}

kwnPropRec_S* kwnCreateAnnotationProp(kwnDB_S* db, kwnRec_S* object, const char16_t* text) {
    if (!kwnIsOpen(db)) return kwnRefuse(db, kwnNotOpenText), nullptr;
    if (!object) return kwnRefuse(db, u"A note needs the object it belongs to."), nullptr;
    return kwnCreateRec<kwnPropRec_S>(db, kwnObjPropText, [&](kwnPropRec_S* p) {
        // The name is interned so kwnFindAnnotationProp's pointer comparison finds the note. No
        // check is made for an existing note; kwnSetObjAnnotation does that first.
        p->fName = kwnDBInternText(db, kwnAnnotationName);
        p->fObjType = object->objType;
        p->fObjID = object->id;
        p->fUserFlag = 0;
        p->fValue.s = kwnDBInternText(db, text);
    });
}

const char16_t* kwnGetObjAnnotation(kwnRec_S* object) {
    kwnPropRec_S* prop = kwnFindAnnotationProp(kwnLiveRecDB(object), object);
    // Null when the object has no note or is not live.
    return prop ? prop->fValue.s : nullptr;
}

bool kwnSetObjAnnotation(kwnRec_S* object, const char16_t* text) {
    kwnDB_S* db = kwnLiveRecDB(object);
    if (!db) return kwnRefuse(object ? kwnRecDB(object) : nullptr, u"The object of the note is not in the open project.");
    kwnPropRec_S* prop = kwnFindAnnotationProp(db, object);
    // An existing note with new text is updated in place.
    if (prop && text) return kwnSetRecText(prop, prop->fValue.s, text);
    // No note and nothing to remove: nothing is written.
    if (!prop && !text) return true;
    // A new note or a removed one: the change gives back the id or the row when it fails.
    kwnChange_C change(db);
    if (!change.Begin()) return false;
    if (!text) {
        // A null text removes the note; otherwise a new one is created.
        kwnDeleteObj(prop);
    } else {
        kwnCreateAnnotationProp(db, object, text);
    }
    return change.Commit();
}

std::vector<kwnTypeRec_S*> kwnGetTypeChain(kwnTypeRec_S* type) {
    std::vector<kwnTypeRec_S*> chain;
    kwnVisited_C visited;
    // The chain starts at the type itself and climbs to the root, stopping at the first repeated
    // id. A null type gives an empty chain.
    for (kwnTypeRec_S* t = type; t && visited.Visit(t->id); t = kwnGetParentType(t)) chain.push_back(t);
    return chain;
}
