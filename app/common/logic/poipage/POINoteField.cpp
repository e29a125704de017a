/*
 * Finds where notes live. POIFirstRootType takes the head of the database's child type list.
 * POIFindNoteField scans that type's fields for the first one that is both named "_Note" and of
 * code Text. Both return null when the database, the type or the field is missing.
 */
#include "app/common/logic/poipage/POINoteField.h"

#include <string_view>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "base/projectdb/kwnObjTypes.h"

kwnTypeRec_S* POIFirstRootType(kwnDB_S* db) {
    if (!db) return nullptr;
    kwnObjList_S roots;
    kwnGetChildObjs(db, kwnObjTypeD, &roots, kwnObjTypeD, 0);
    return static_cast<kwnTypeRec_S*>(roots.GetHead());
}

kwnFieldDefRec_S* POIFindNoteField(kwnDB_S* db) {
    kwnTypeRec_S* root = POIFirstRootType(db);
    if (!root) return nullptr;
    kwnObjList_S fields;
    kwnGetTypeFields(root, &fields);
    for (const kwnObjNode_S* n = fields.head; n; n = n->next) {
        auto* f = static_cast<kwnFieldDefRec_S*>(n->rec);
        // The name is checked for null before any view is made of it. A "_Note" field of another
        // code is passed over.
        if (f->fName && std::u16string_view(f->fName) == poiNoteFieldName && f->fObjType == poiFieldText) return f;
    }
    return nullptr;
}
