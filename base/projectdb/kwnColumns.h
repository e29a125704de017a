// Column tables of the project database file: one table per record kind, in the file's column
// order. Each entry names the column, its SQL type, the record field it maps to and how the
// value is bound and read. The CREATE, INSERT and UPDATE statements, the row loader and the
// clearing on delete are all made from these tables, so they cannot disagree.
//
// Every object table starts with two columns that live in the record header:
//   fID   INT PRIMARY KEY  the object's id, 1, 2, 3, ... without gaps
//   fZero INT              0 live, 1 deleted (the row stays; its id waits for reuse)
// The kinds' own columns follow (kwnKindColumns). The column order is part of the format:
// files made here must open in the Windows programs and theirs here, and the Windows programs
// read rows with "SELECT *" by position.
//
// Schema versions: 9 lacks the property tables (kinds 17 to 19), TypeD.fOrder and
// Map.fOrder/fMapLevel/fMapGSize/fMapWidth/fMapHeight (added by 10); 10 lacks CP.fName,
// POI.fRealLong/fRealLati, WP.fPosX/fPosY, Map.fMapGlobal and the eight corners (added by 11).
// Upgrades append their columns at the end, so an upgraded table has the order listed here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/projectdb/kwnRecords.h"

enum class kwnValue_E : uint8_t {
    Int,         // int32_t field, INT column
    Byte,        // uint8_t field: the column's low byte
    UShort,      // uint16_t field: the column's low 16 bits
    Double,      // double field, DOUBLE column
    PixelDouble, // int32_t field in a DOUBLE column: written as a double, read truncated
    Text,        // pooled text field; none is NULL
};

struct kwnColumn_S {
    const char16_t* name;     // column name, "f..." as in the file
    const char16_t* sqlType;  // type text of the CREATE statement
    kwnValue_E value;         // field type and binding
    bool keptOnDelete;        // the field keeps its value when the object is deleted
    void* (*field)(kwnRec_S* rec);  // address of the field in a record of the kind
};

struct kwnKindColumns_S {
    uint8_t kind;                 // kwnRecKind
    const kwnColumn_S* columns;   // the kind's columns after fID and fZero
    int count;                    // entries in columns
    size_t recSize;               // bytes of the kind's record
};

// The column table of a kind; null for a kind without rows (0, 10 to 15, above 19, 11).
const kwnKindColumns_S* kwnKindColumns(uint8_t kind);

// "CREATE TABLE T (fID INT PRIMARY KEY, fZero INT, ...);"; empty without a column table.
std::u16string kwnCreateTableSql(uint8_t kind, const char16_t* table);
// "INSERT INTO T (fID, fZero, ...) VALUES (?, ?, ...);": every column by name, so a file of a
// newer version with more columns still takes new rows.
std::u16string kwnInsertSql(uint8_t kind, const char16_t* table);
// "UPDATE T SET fZero=?, ...=? WHERE fID=? ;": every column but fID, then the id.
std::u16string kwnUpdateSql(uint8_t kind, const char16_t* table);

// Sets every field of the record's kind that is not kept on delete to 0 or none.
void kwnClearRecFields(const kwnKindColumns_S* layout, kwnRec_S* rec);
