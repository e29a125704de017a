// The common core of the object interface: the plain functions through which both programs
// read and change the objects of a project database. Every function names the database by the
// record's registry slot and does nothing (none, 0 or false) when that database is not open or
// a record it needs is missing. Lookups by id return live records only: a deleted record holds
// cleared fields and is no object.
//
// Every fill-a-list function appends at the tail of a list that the caller owns and empties,
// and returns how many records it appended.
//
// Records that come from a file may be hostile: a chain of ids (field chains, parent chains of
// types, maps and lines) can loop. Every walk keeps the ids it has seen and stops at a repeated
// id as it stops at a missing one.
//
// An operation that writes more than one record (a delete that takes dependants along, a move
// that renumbers, a new record linked into a chain) is one change (kwnChange_C): it stops at
// the first write that fails, leaves memory and file as they were before it, and returns false
// (none) with the database's lastError telling which row could not be written. Every public
// function that can fail clears that text first (vuError.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnRecords.h"

// Writes the whole record back to its row through the database named by its slot. False when
// that database is not open or the write failed (the database keeps the reason).
bool kwnSaveObj(kwnRec_S* rec);

// Deletes one record of any kind through the database named by its slot (the engine's delete:
// the row is marked deleted and its id waits for reuse). False when nothing was deleted.
bool kwnDeleteObj(kwnRec_S* rec);

// Refuses an operation for its arguments or a closed database: the database, when there is
// one, keeps why as its last failure. Always false.
bool kwnRefuse(kwnDB_S* db, const char16_t* why);
constexpr const char16_t* kwnNotOpenText = u"The project database is not open.";

// The live record of an id; none for id 0, a missing or a deleted record, or a closed database.
kwnRec_S* kwnGetLiveObj(kwnDB_S* db, uint8_t objType, int32_t id);
template <typename Rec>
Rec* kwnGetLive(kwnDB_S* db, uint8_t objType, int32_t id) {
    return static_cast<Rec*>(kwnGetLiveObj(db, objType, id));
}
// The open database of a live record; none for a missing or deleted record.
kwnDB_S* kwnLiveRecDB(const kwnRec_S* rec);

// The records of a list, for walks that delete or change them (a list node's record stays
// valid, but a walk over a copy cannot be disturbed by anything the steps do to the list).
template <typename Rec = kwnRec_S>
std::vector<Rec*> kwnListRecs(const kwnObjList_S& list) {
    std::vector<Rec*> out;
    out.reserve(static_cast<size_t>(list.count));
    for (const kwnObjNode_S* n = list.head; n; n = n->next) out.push_back(static_cast<Rec*>(n->rec));
    return out;
}

// The generic children of a parent: the live rows of childType whose foreign-key column for
// parentType equals parentId, in fOrder order for types and maps. 0 when the database is not
// open or the pair has no foreign key.
int kwnGetChildObjs(kwnDB_S* db, uint8_t childType, kwnObjList_S* list, uint8_t parentType, int32_t parentId);

// Sets one text column of a live record (field: rec->fName, value->fValue, ...) to the interned
// text and writes the row when it changed. True when the text is stored (also when the column
// held it already); false when rec is no live record or the row could not be written: the
// column keeps its old text and the database, when there is one, says why (lastError).
[[nodiscard]] bool kwnSetRecText(kwnRec_S* rec, const char16_t*& field, const char16_t* text);

// Sets fName of any record whose first column is fName (type, tag, field definition, POI,
// calibration point, line, map, property) as kwnSetRecText does; false also for other kinds.
[[nodiscard]] bool kwnSetObjName(kwnRec_S* rec, const char16_t* text);
// fName of such a record; none for other kinds.
const char16_t* kwnGetObjName(const kwnRec_S* rec);

// Places moved right after the sibling after, or first when after is none, among siblings (the
// records of one parent in fOrder order, moved among them) and renumbers fOrder as types and
// maps share it: with after, each sibling from the moved one's old place on (every sibling
// when the first is not numbered 1) takes its running number and the moved one the number
// after after's; first, the moved one takes 1 and the others 2, 3, ... in order. Only records
// whose fOrder changes are written. Nothing when moved is not among the siblings.
template <typename Rec>
void kwnPlaceAmongSiblings(const std::vector<Rec*>& siblings, Rec* moved, Rec* after) {
    if (moved == after || std::find(siblings.begin(), siblings.end(), moved) == siblings.end()) return;
    auto setOrder = [](Rec* r, int32_t order) {
        if (r->fOrder == order) return;
        r->fOrder = order;
        kwnSaveObj(r);
    };
    if (!after) {
        if (moved->fOrder == 1) return;
        setOrder(moved, 1);
        int32_t i = 2;
        for (Rec* b : siblings) {
            if (b != moved) setOrder(b, i++);
        }
        return;
    }
    const bool renumber = siblings.front()->fOrder != 1;
    bool passed = false;
    int32_t i = 1;
    for (Rec* b : siblings) {
        if (b == moved) {
            passed = true;
            continue;
        }
        if (renumber || passed) setOrder(b, i);
        if (b == after) {
            ++i;
            setOrder(moved, i);
            passed = true;
        }
        ++i;
    }
}

// The ids met on a walk along a chain; Visit is false for an id met before.
class kwnVisited_C {
public:
    bool Visit(int32_t id) { return seen_.insert(id).second; }
    bool Seen(int32_t id) const { return seen_.count(id) != 0; }

private:
    std::unordered_set<int32_t> seen_;
};

// Link rows (values, tag links) of many objects, grouped by the id of the object they start at,
// each group in row order. Every query of a link table reads the whole table, so a deletion of
// many objects gathers their links with one query instead of one per object.
class kwnLinksByStart_C {
public:
    // The live links of linkType that start at an object of startType whose id is in ids.
    void Load(kwnDB_S* db, uint8_t linkType, uint8_t startType, const std::unordered_set<int32_t>& ids);
    // The links of one object; empty when it has none.
    const std::vector<kwnRec_S*>& Of(int32_t id) const;

private:
    std::unordered_map<int32_t, std::vector<kwnRec_S*>> byStart_;
};

// The creation pattern of every new object: a record from the engine (a freed id first), its
// fields cleared and filled by fill, then its row written with UPDATE for a reused id or INSERT
// for a new one. When that write fails the record goes back to the engine and none is returned.
template <typename Rec, typename Fill>
Rec* kwnCreateRec(kwnDB_S* db, uint8_t objType, Fill fill) {
    bool reused = false;
    kwnRec_S* rec = kwnNewRec(db, objType, &reused);
    if (!rec) return nullptr;
    const size_t size = kwnRecSize(kwnGetTypeKind(db->schema, objType));
    if (size < sizeof(Rec)) {
        kwnDeleteObj(db, rec, reused);
        db->lastError = u"A record of the table is smaller than the object it would hold.";
        return nullptr;
    }
    // A reused record still holds what its delete left (a line keeps its links, a calibration
    // point its name); a new object starts from nothing.
    std::memset(reinterpret_cast<unsigned char*>(rec) + sizeof(kwnRec_S), 0, sizeof(Rec) - sizeof(kwnRec_S));
    Rec* typed = static_cast<Rec*>(rec);
    fill(typed);
    const bool written = reused ? kwnDBSaveRec(db, rec) : kwnDBInsertObj(db, rec);
    if (!written) {
        // Giving the record back is cleanup: the failed write's text stays.
        const std::u16string error = db->lastError;
        kwnDeleteObj(db, rec, reused);
        db->lastError = error;
        return nullptr;
    }
    return typed;
}
