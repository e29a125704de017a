/*
 * Implements the shared core of the object interface: saving and deleting records through the
 * database their slot names, refusing an operation with a recorded reason, live lookups, child
 * listings, name access by record kind, and grouping link rows by their start id. kwnSetRecText
 * interns the new text and compares pointers, so an unchanged text writes nothing, and it puts the
 * old pointer back when the save fails. kwnLinksByStart_C is filled once by Load, which runs one
 * query, and is then read through Of.
 */
#include "base/projectdb/kwnObject.h"

#include "base/projectdb/kwnQuery.h"

namespace {

// The fName field of a kind whose first column is fName; none for the others.
const char16_t** nameField(kwnRec_S* rec) {
    // Tag and file records share the kwnTagRec_S layout, and the three property kinds share
    // kwnPropRec_S; any kind not listed yields none, so kwnSetObjName refuses it.
    switch (rec->objType) {
        case kwnObjTypeD: return &static_cast<kwnTypeRec_S*>(rec)->fName;
        case kwnObjTagD:
        case kwnObjFileD: return &static_cast<kwnTagRec_S*>(rec)->fName;
        case kwnObjValD: return &static_cast<kwnFieldDefRec_S*>(rec)->fName;
        case kwnObjCP: return &static_cast<kwnCalibPntRec_S*>(rec)->fName;
        case kwnObjPOI: return &static_cast<kwnPoiRec_S*>(rec)->fName;
        case kwnObjLine: return &static_cast<kwnLineRec_S*>(rec)->fName;
        case kwnObjMap: return &static_cast<kwnMapRec_S*>(rec)->fName;
        case kwnObjPropInt:
        case kwnObjPropDouble:
        case kwnObjPropText: return &static_cast<kwnPropRec_S*>(rec)->fName;
        default: return nullptr;
    }
}

}  // namespace

bool kwnSaveObj(kwnRec_S* rec) {
    kwnDB_S* db = kwnRecDB(rec);
    return db && kwnDBSaveRec(db, rec);
}

bool kwnDeleteObj(kwnRec_S* rec) {
    kwnDB_S* db = kwnRecDB(rec);
    return db && kwnDeleteObj(db, rec, false);
}

bool kwnRefuse(kwnDB_S* db, const char16_t* why) {
    // Only the database keeps the reason; without one the reason is lost and the call just returns
    // false.
    if (db) db->lastError = why;
    return false;
}

kwnRec_S* kwnGetLiveObj(kwnDB_S* db, uint8_t objType, int32_t id) {
    kwnRec_S* rec = kwnGetObj(db, objType, id);
    // A deleted record stays reachable by id with cleared fields, so a found record must also be
    // checked for the deleted flag.
    return rec && !rec->deleted ? rec : nullptr;
}

kwnDB_S* kwnLiveRecDB(const kwnRec_S* rec) {
    kwnDB_S* db = kwnRecDB(rec);
    return db && !rec->deleted ? db : nullptr;
}

int kwnGetChildObjs(kwnDB_S* db, uint8_t childType, kwnObjList_S* list, uint8_t parentType, int32_t parentId) {
    if (!kwnIsOpen(db) || !list) return 0;
    return kwnDBSelectChildIDs(db->schema, list, childType, parentType, parentId);
}

bool kwnSetRecText(kwnRec_S* rec, const char16_t*& field, const char16_t* text) {
    kwnDB_S* db = kwnLiveRecDB(rec);
    // A deleted record may still name an open database, which then takes the reason; a null record
    // leaves nowhere to put it.
    if (!db) return kwnRefuse(rec ? kwnRecDB(rec) : nullptr, u"The record to change is not in the open project.");
    const char16_t* pooled = kwnDBInternText(db, text);
    // Interned texts make equal text the same pointer, so an unchanged text returns true without a
    // write.
    if (field == pooled) return true;
    const char16_t* old = field;
    // The whole record is written from memory, so the new pointer must be in place before the
    // save; on failure the old one goes back so memory matches the file.
    field = pooled;
    if (kwnSaveObj(rec)) return true;
    field = old;
    return false;
}

bool kwnSetObjName(kwnRec_S* rec, const char16_t* text) {
    const char16_t** field = rec ? nameField(rec) : nullptr;
    if (!field) return kwnRefuse(rec ? kwnRecDB(rec) : nullptr, u"The record has no name to change.");
    return kwnSetRecText(rec, *field, text);
}

const char16_t* kwnGetObjName(const kwnRec_S* rec) {
    if (!rec) return nullptr;
    const char16_t** field = nameField(const_cast<kwnRec_S*>(rec));
    return field ? *field : nullptr;
}

void kwnLinksByStart_C::Load(kwnDB_S* db, uint8_t linkType, uint8_t startType,
                             const std::unordered_set<int32_t>& ids) {
    // An empty id set skips the query, which would read the whole link table.
    if (!kwnIsOpen(db) || ids.empty()) return;
    kwnObjList_S links;
    kwnDBSelectLinksFrom(db->schema, &links, linkType, startType);
    for (const kwnObjNode_S* n = links.head; n; n = n->next) {
        const int32_t start = static_cast<const kwnLinkRec_S*>(n->rec)->fStartID;
        // The query returns rows in row order, so each group keeps that order; links starting at
        // ids outside the set are dropped.
        if (ids.count(start) != 0) byStart_[start].push_back(n->rec);
    }
}

const std::vector<kwnRec_S*>& kwnLinksByStart_C::Of(int32_t id) const {
    // A static empty vector lets Of return a reference for an id without links, without inserting
    // anything into the map.
    static const std::vector<kwnRec_S*> none;
    const auto it = byStart_.find(id);
    return it == byStart_.end() ? none : it->second;
}
