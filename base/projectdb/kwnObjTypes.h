// Object interface, first half: POI types, the field definitions of a type, the field values of
// a POI and the text annotations attached to any object. Conventions in kwnObject.h.
//
// Relations, all by id:
//   TypeD  fParentID  the parent type, 0 at the root; types form a forest. fOrder is the place
//                     among the siblings, from 1; fValID the first field definition, 0 none.
//   ValD   fParentID  the owning type; fNextID/fPrevID chain the type's fields in display
//                     order from the type's fValID (0 at either end). A POI carries the fields
//                     of its type and of every ancestor.
//   Val    (9, POI id) -> (4, field id) with fValue, the value as text, whatever the field type.
//   PropText named "kwnAnnotate": (fObjType, fObjID) names the annotated object (in practice
//                     a field value: an image field's caption).
//
// Rules kept by every function here:
//   1. A setter writes the record only when the stored value changed (texts are pooled, so
//      a change is a different pointer).
//   2. Deleting a value also deletes its annotation, so a value that later takes the freed id
//      carries no old caption.
//   3. Walks over field chains and parent chains stop at a repeated id as at a missing one.
//   4. Deleting a type leaves every POI of its subtree on a live type (the nearest ancestor
//      that survives) or at the root (type id 0), never on a freed id.
#pragma once

#include <cstdint>
#include <vector>

#include "base/projectdb/kwnObject.h"

// The name of the annotation property.
inline constexpr const char16_t* kwnAnnotationName = u"kwnAnnotate";

// --- POI types ---

// A new type, last among the parent's children (parent none: a root type). name and icon must
// be given.
kwnTypeRec_S* kwnNewType(kwnDB_S* db, kwnTypeRec_S* parent, const char16_t* name, const char16_t* icon);
kwnTypeRec_S* kwnCreateTypeRec(kwnDB_S* db, kwnTypeRec_S* parent, const char16_t* name, const char16_t* icon);
// Deletes a type with its sub-types, lines, waypoints and field definitions. Its POIs survive
// without values on the nearest surviving ancestor (fTypeID 0 at the root).
bool kwnDeleteType(kwnTypeRec_S* type);
// The setters below write the row when anything changed and return false when it could not be
// written (or the record is not live): memory then keeps the old values and the database says
// why (lastError).
[[nodiscard]] bool kwnSetTypeIcon(kwnTypeRec_S* type, const char16_t* text);
// Places a type right after a sibling, or first when after is none.
bool kwnMoveType(kwnTypeRec_S* type, kwnTypeRec_S* after);
kwnTypeRec_S* kwnGetParentType(kwnTypeRec_S* type);
// The type and its ancestors, the type first, up to the root or the first type met again (a
// parent chain read from a file may loop): each type once.
std::vector<kwnTypeRec_S*> kwnGetTypeChain(kwnTypeRec_S* type);
int kwnGetChildTypes(kwnTypeRec_S* type, kwnObjList_S* list);
// The type's own POIs (not those of its sub-types), in row order.
int kwnGetTypePois(kwnTypeRec_S* type, kwnObjList_S* list);
int kwnGetTypeLines(kwnTypeRec_S* type, kwnObjList_S* list);

// The POI's type (by fTypeID); none when it names no live type.
kwnTypeRec_S* kwnGetPoiType(kwnPoiRec_S* poi);

// --- Field definitions ---

// A new field at the end of the type's chain.
kwnFieldDefRec_S* kwnAddTypeField(kwnDB_S* db, const char16_t* name, kwnTypeRec_S* type, uint8_t fieldType);
// A new field linked after previous (none: first of the type).
kwnFieldDefRec_S* kwnCreateFieldDefRec(kwnDB_S* db, const char16_t* name, uint8_t fieldType, kwnTypeRec_S* type,
                                       kwnFieldDefRec_S* previous);
// Deletes the field's values, unlinks it from its type's chain and deletes it.
bool kwnRemoveTypeField(kwnFieldDefRec_S* field);
// Places a field right after another field of the same type, or first when after is none.
bool kwnMoveTypeField(kwnFieldDefRec_S* field, kwnFieldDefRec_S* after);
// The type's own fields in display order.
int kwnGetTypeFields(kwnTypeRec_S* type, kwnObjList_S* list);
kwnTypeRec_S* kwnGetFieldDefType(kwnFieldDefRec_S* field);
// Every value of the field, whatever its start.
int kwnGetFieldValues(kwnFieldDefRec_S* field, kwnObjList_S* list);

// --- Field values ---

// A new value from start (a POI) to field; either may be none (its columns stay 0).
kwnValueRec_S* kwnNewValue(kwnDB_S* db, kwnRec_S* start, kwnFieldDefRec_S* field, const char16_t* text);
[[nodiscard]] bool kwnSetValueText(kwnValueRec_S* value, const char16_t* text);
[[nodiscard]] bool kwnSetValueFieldDef(kwnValueRec_S* value, kwnFieldDefRec_S* field);
kwnFieldDefRec_S* kwnGetValueFieldDef(kwnValueRec_S* value);
// The record at the start of any link row.
kwnRec_S* kwnGetLinkStart(kwnLinkRec_S* link);
// The first value of the POI for the field; none when there is none.
kwnValueRec_S* kwnGetPoiFieldValue(kwnPoiRec_S* poi, kwnFieldDefRec_S* field);
// type none: every value of the POI; else its values of that type's own fields, field by field.
int kwnGetPoiValues(kwnTypeRec_S* type, kwnPoiRec_S* poi, kwnObjList_S* list);
// Deletes what kwnGetPoiValues lists, each value with its annotation.
bool kwnDeletePoiValues(kwnPoiRec_S* poi, kwnTypeRec_S* type);
// Deletes one value and its annotation.
bool kwnDeleteValue(kwnValueRec_S* value);
// Changes a POI's type, keeping the values whose fields the new type still carries and
// re-pointing values to same-name, same-code fields of the new branch. newType may be none.
bool kwnChangePoiType(kwnTypeRec_S* newType, kwnPoiRec_S* poi);

// --- Annotations ---

kwnPropRec_S* kwnFindAnnotationProp(kwnDB_S* db, kwnRec_S* object);
kwnPropRec_S* kwnCreateAnnotationProp(kwnDB_S* db, kwnRec_S* object, const char16_t* text);
const char16_t* kwnGetObjAnnotation(kwnRec_S* object);
// text none: deletes the annotation; else creates it or changes its text (an empty text is
// kept as an empty text). One change: false when it could not be written, with the annotation
// in memory and file as it was.
[[nodiscard]] bool kwnSetObjAnnotation(kwnRec_S* object, const char16_t* text);
