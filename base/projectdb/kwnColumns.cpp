/*
 * Holds one column table per record kind. Each table binds an SQL column name and type to a record
 * field through an accessor function. CREATE TABLE, INSERT and UPDATE texts and the clearing of
 * deleted records are all derived from these tables, so a column's position in its array is its
 * position in every statement. Every statement adds fID and fZero, which are not in the tables.
 * col checks at compile time that each field's C++ type fits the value kind it is bound with.
 */
#include "base/projectdb/kwnColumns.h"

#include <cstring>
#include <type_traits>

namespace {

// The address of one member of a record kind, reached from the common header.
template <auto M>
struct fieldAt;
// The specialization deduces the record type R and field type T from the member pointer. at casts
// the common header down to R, so it may only be given a record of that kind.
template <typename R, typename T, T R::*M>
struct fieldAt<M> {
    using type = T;
    static void* at(kwnRec_S* rec) { return &(static_cast<R*>(rec)->*M); }
};

template <typename T, kwnValue_E V>
constexpr bool fieldFits() {
    // Int and PixelDouble both need an int32_t field: a PixelDouble column is DOUBLE in SQL but an
    // integer in the record.
    switch (V) {
        case kwnValue_E::Int:
        case kwnValue_E::PixelDouble: return std::is_same_v<T, int32_t>;
        case kwnValue_E::Byte: return std::is_same_v<T, uint8_t>;
        case kwnValue_E::UShort: return std::is_same_v<T, uint16_t>;
        case kwnValue_E::Double: return std::is_same_v<T, double>;
        case kwnValue_E::Text: return std::is_same_v<T, const char16_t*>;
    }
    return false;
}

template <auto M, kwnValue_E V, bool Kept = false>
constexpr kwnColumn_S col(const char16_t* name, const char16_t* sqlType) {
    // Binding, for example, a double field as E::Int stops compilation here instead of writing the
    // wrong width at run time.
    static_assert(fieldFits<typename fieldAt<M>::type, V>(), "column binding does not fit the field");
    // Kept is false unless a table says otherwise, so only columns marked true survive
    // kwnClearRecFields.
    return kwnColumn_S{name, sqlType, V, Kept, &fieldAt<M>::at};
}

// The property value is a union; its column table says which member a kind uses.
void* propValue(kwnRec_S* rec) { return &static_cast<kwnPropRec_S*>(rec)->fValue; }

// These type texts are only used by kwnCreateTableSql; binding goes by the value kind.
constexpr const char16_t* INT = u"INT";
constexpr const char16_t* DOUBLE = u"DOUBLE";
constexpr const char16_t* TEXT = u"TEXT";
constexpr const char16_t* V128 = u"VARCHAR(128)";
constexpr const char16_t* V256 = u"VARCHAR(256)";

using E = kwnValue_E;

// The order of each array is the order of the columns after fID and fZero in every statement, and
// so the order of the bound parameters.
const kwnColumn_S typeColumns[] = {
    col<&kwnTypeRec_S::fName, E::Text>(u"fName", V256),
    col<&kwnTypeRec_S::fIcon, E::Text>(u"fIcon", V256),
    col<&kwnTypeRec_S::fParentID, E::Int>(u"fParentID", INT),
    col<&kwnTypeRec_S::fValID, E::Int>(u"fValID", INT),
    col<&kwnTypeRec_S::fOrder, E::Int>(u"fOrder", INT),
};

// fObjType is one byte in the record but an INT column; the Byte kind makes the binding write only
// that byte.
const kwnColumn_S tagColumns[] = {
    col<&kwnTagRec_S::fName, E::Text>(u"fName", V256),
    col<&kwnTagRec_S::fObjType, E::Byte>(u"fObjType", INT),
};

const kwnColumn_S fieldDefColumns[] = {
    col<&kwnFieldDefRec_S::fName, E::Text>(u"fName", V256),
    col<&kwnFieldDefRec_S::fParentID, E::Int>(u"fParentID", INT),
    col<&kwnFieldDefRec_S::fObjType, E::Byte>(u"fObjType", INT),
    col<&kwnFieldDefRec_S::fNextID, E::Int>(u"fNextID", INT),
    col<&kwnFieldDefRec_S::fPrevID, E::Int>(u"fPrevID", INT),
};

// A link has no name, so a deleted link has each of these four fields set to 0.
const kwnColumn_S linkColumns[] = {
    col<&kwnLinkRec_S::fStartType, E::Byte>(u"fStartType", INT),
    col<&kwnLinkRec_S::fStartID, E::Int>(u"fStartID", INT),
    col<&kwnLinkRec_S::fEndType, E::Byte>(u"fEndType", INT),
    col<&kwnLinkRec_S::fEndID, E::Int>(u"fEndID", INT),
};

// Ends and text as for a link, with fValue as free-length TEXT rather than a VARCHAR.
const kwnColumn_S valueColumns[] = {
    col<&kwnValueRec_S::fStartType, E::Byte>(u"fStartType", INT),
    col<&kwnValueRec_S::fStartID, E::Int>(u"fStartID", INT),
    col<&kwnValueRec_S::fEndType, E::Byte>(u"fEndType", INT),
    col<&kwnValueRec_S::fEndID, E::Int>(u"fEndID", INT),
    col<&kwnValueRec_S::fValue, E::Text>(u"fValue", TEXT),
};

// A deleted calibration point keeps its name.
const kwnColumn_S calibPntColumns[] = {
    col<&kwnCalibPntRec_S::fParentID, E::Int>(u"fParentID", INT),
    col<&kwnCalibPntRec_S::fPosX, E::Int>(u"fPosX", INT),
    col<&kwnCalibPntRec_S::fPosY, E::Int>(u"fPosY", INT),
    col<&kwnCalibPntRec_S::fLongitude, E::Double>(u"fLongitude", DOUBLE),
    col<&kwnCalibPntRec_S::fLatitude, E::Double>(u"fLatitude", DOUBLE),
    col<&kwnCalibPntRec_S::fName, E::Text, true>(u"fName", TEXT),
};

// The POI's pixel position is kept in DOUBLE columns named after longitude and latitude.
const kwnColumn_S poiColumns[] = {
    col<&kwnPoiRec_S::fName, E::Text>(u"fName", V128),
    col<&kwnPoiRec_S::fTypeID, E::Int>(u"fTypeID", INT),
    col<&kwnPoiRec_S::fMapID, E::Int>(u"fMapID", INT),
    col<&kwnPoiRec_S::fLongitude, E::PixelDouble>(u"fLongitude", DOUBLE),
    col<&kwnPoiRec_S::fLatitude, E::PixelDouble>(u"fLatitude", DOUBLE),
    col<&kwnPoiRec_S::fRealLong, E::Double>(u"fRealLong", DOUBLE),
    col<&kwnPoiRec_S::fRealLati, E::Double>(u"fRealLati", DOUBLE),
};

// No column here is kept, so a deleted waypoint has each position, link and ID field cleared.
const kwnColumn_S wayPntColumns[] = {
    col<&kwnWayPntRec_S::fParentID, E::Int>(u"fParentID", INT),
    col<&kwnWayPntRec_S::fTypeID, E::Int>(u"fTypeID", INT),
    col<&kwnWayPntRec_S::fMapID, E::Int>(u"fMapID", INT),
    col<&kwnWayPntRec_S::fNextID, E::Int>(u"fNextID", INT),
    col<&kwnWayPntRec_S::fPrevID, E::Int>(u"fPrevID", INT),
    col<&kwnWayPntRec_S::fPOIID, E::Int>(u"fPOIID", INT),
    col<&kwnWayPntRec_S::fLongitude, E::Double>(u"fLongitude", DOUBLE),
    col<&kwnWayPntRec_S::fLatitude, E::Double>(u"fLatitude", DOUBLE),
    col<&kwnWayPntRec_S::fPosX, E::Int>(u"fPosX", INT),
    col<&kwnWayPntRec_S::fPosY, E::Int>(u"fPosY", INT),
};

// A deleted line loses only its name; type, first waypoint and parent stay.
const kwnColumn_S lineColumns[] = {
    col<&kwnLineRec_S::fName, E::Text>(u"fName", V256),
    col<&kwnLineRec_S::fParentID, E::Int, true>(u"fParentID", INT),
    col<&kwnLineRec_S::fTypeID, E::Int, true>(u"fTypeID", INT),
    col<&kwnLineRec_S::fWPID, E::Int, true>(u"fWPID", INT),
};

// fMapGSize is a 16-bit field in an INT column (E::UShort), and fBeCal, fMapLevel and fMapGlobal
// are single bytes.
const kwnColumn_S mapColumns[] = {
    col<&kwnMapRec_S::fName, E::Text>(u"fName", V256),
    col<&kwnMapRec_S::fFile, E::Text>(u"fFile", V256),
    col<&kwnMapRec_S::fParentID, E::Int>(u"fParentID", INT),
    col<&kwnMapRec_S::fBeCal, E::Byte>(u"fBeCal", INT),
    col<&kwnMapRec_S::fOrder, E::Int>(u"fOrder", INT),
    col<&kwnMapRec_S::fMapLevel, E::Byte>(u"fMapLevel", INT),
    col<&kwnMapRec_S::fMapGSize, E::UShort>(u"fMapGSize", INT),
    col<&kwnMapRec_S::fMapWidth, E::Int>(u"fMapWidth", INT),
    col<&kwnMapRec_S::fMapHeight, E::Int>(u"fMapHeight", INT),
    col<&kwnMapRec_S::fMapGlobal, E::Byte>(u"fMapGlobal", INT),
    col<&kwnMapRec_S::fMapLBLong, E::Double>(u"fMapLBLong", DOUBLE),
    col<&kwnMapRec_S::fMapLBLati, E::Double>(u"fMapLBLati", DOUBLE),
    col<&kwnMapRec_S::fMapLULong, E::Double>(u"fMapLULong", DOUBLE),
    col<&kwnMapRec_S::fMapLULati, E::Double>(u"fMapLULati", DOUBLE),
    col<&kwnMapRec_S::fMapRULong, E::Double>(u"fMapRULong", DOUBLE),
    col<&kwnMapRec_S::fMapRULati, E::Double>(u"fMapRULati", DOUBLE),
    col<&kwnMapRec_S::fMapRBLong, E::Double>(u"fMapRBLong", DOUBLE),
    col<&kwnMapRec_S::fMapRBLati, E::Double>(u"fMapRBLati", DOUBLE),
};

// The three property layouts share these four leading columns and differ only in the fValue column
// that follows.
#define KWN_PROP_HEAD                                                   \
    col<&kwnPropRec_S::fName, E::Text>(u"fName", V256),                 \
        col<&kwnPropRec_S::fObjType, E::Byte>(u"fObjType", INT),        \
        col<&kwnPropRec_S::fObjID, E::Int>(u"fObjID", INT),             \
        col<&kwnPropRec_S::fUserFlag, E::Int>(u"fUserFlag", INT)

// fValue is written out without col because the field is a union: propValue gives the union's
// address, and the column's value kind decides which member is read or written. The compile-time
// fit check does not apply to these three entries.
const kwnColumn_S propIntColumns[] = {KWN_PROP_HEAD, {u"fValue", INT, E::Int, false, &propValue}};
const kwnColumn_S propDoubleColumns[] = {KWN_PROP_HEAD,
                                         {u"fValue", DOUBLE, E::Double, false, &propValue}};
const kwnColumn_S propTextColumns[] = {KWN_PROP_HEAD, {u"fValue", TEXT, E::Text, false, &propValue}};
#undef KWN_PROP_HEAD

template <size_t N>
constexpr kwnKindColumns_S kindOf(uint8_t kind, const kwnColumn_S (&columns)[N], size_t recSize) {
    // N comes from the array itself, so count always matches the table's length.
    return kwnKindColumns_S{kind, columns, static_cast<int>(N), recSize};
}

// Searched in order by kwnKindColumns, so each kind may appear only once; a second entry for a
// kind would never be found.
const kwnKindColumns_S kinds[] = {
    kindOf(kwnKindType, typeColumns, sizeof(kwnTypeRec_S)),
    kindOf(kwnKindTag, tagColumns, sizeof(kwnTagRec_S)),
    kindOf(kwnKindFieldDef, fieldDefColumns, sizeof(kwnFieldDefRec_S)),
    kindOf(kwnKindLink, linkColumns, sizeof(kwnLinkRec_S)),
    kindOf(kwnKindValue, valueColumns, sizeof(kwnValueRec_S)),
    kindOf(kwnKindCalibPnt, calibPntColumns, sizeof(kwnCalibPntRec_S)),
    kindOf(kwnKindPoi, poiColumns, sizeof(kwnPoiRec_S)),
    kindOf(kwnKindWayPnt, wayPntColumns, sizeof(kwnWayPntRec_S)),
    kindOf(kwnKindLine, lineColumns, sizeof(kwnLineRec_S)),
    kindOf(kwnKindMap, mapColumns, sizeof(kwnMapRec_S)),
    kindOf(kwnKindPropInt, propIntColumns, sizeof(kwnPropRec_S)),
    kindOf(kwnKindPropDouble, propDoubleColumns, sizeof(kwnPropRec_S)),
    kindOf(kwnKindPropText, propTextColumns, sizeof(kwnPropRec_S)),
};

}  // namespace

// An unknown kind gives null, which every function below turns into an empty result.
const kwnKindColumns_S* kwnKindColumns(uint8_t kind) {
    for (const kwnKindColumns_S& k : kinds) {
        if (k.kind == kind) return &k;
    }
    return nullptr;
}

std::u16string kwnCreateTableSql(uint8_t kind, const char16_t* table) {
    const kwnKindColumns_S* layout = kwnKindColumns(kind);
    // An empty string means an unknown kind or no table name; callers must test for it before
    // running the statement.
    if (!layout || !table) return {};
    std::u16string sql = u"CREATE TABLE ";
    sql += table;
    // For the tag kind and table T: CREATE TABLE T (fID INT PRIMARY KEY, fZero INT, fName
    // VARCHAR(256), fObjType INT);
    sql += u" (fID INT PRIMARY KEY, fZero INT";
    for (int i = 0; i < layout->count; ++i) {
        sql += u", ";
        sql += layout->columns[i].name;
        sql += u' ';
        sql += layout->columns[i].sqlType;
    }
    sql += u");";
    return sql;
}

std::u16string kwnInsertSql(uint8_t kind, const char16_t* table) {
    const kwnKindColumns_S* layout = kwnKindColumns(kind);
    if (!layout || !table) return {};
    std::u16string sql = u"INSERT INTO ";
    sql += table;
    sql += u" (fID, fZero";
    for (int i = 0; i < layout->count; ++i) {
        sql += u", ";
        sql += layout->columns[i].name;
    }
    // There are count + 2 placeholders, in column order: four for the tag kind, with fID first.
    sql += u") VALUES (?, ?";
    for (int i = 0; i < layout->count; ++i) sql += u", ?";
    sql += u");";
    return sql;
}

std::u16string kwnUpdateSql(uint8_t kind, const char16_t* table) {
    const kwnKindColumns_S* layout = kwnKindColumns(kind);
    if (!layout || !table) return {};
    std::u16string sql = u"UPDATE ";
    sql += table;
    // Unlike INSERT, fID comes last here. For the tag kind the statement is UPDATE T SET fZero=?,
    // fName=?, fObjType=? WHERE fID=? ;, so fID is the fourth parameter.
    sql += u" SET fZero=?";
    for (int i = 0; i < layout->count; ++i) {
        sql += u", ";
        sql += layout->columns[i].name;
        sql += u"=?";
    }
    sql += u" WHERE fID=? ;";
    return sql;
}

// Clears the fields of a deleted record column by column; fID and fZero are not in the tables and
// are left alone. A line keeps fParentID, fTypeID and fWPID and loses only fName.
void kwnClearRecFields(const kwnKindColumns_S* layout, kwnRec_S* rec) {
    if (!layout || !rec) return;
    for (int i = 0; i < layout->count; ++i) {
        const kwnColumn_S& c = layout->columns[i];
        // Columns marked kept, such as a calibration point's fName, are skipped entirely.
        if (c.keptOnDelete) continue;
        void* field = c.field(rec);
        switch (c.value) {
            case E::Int:
            // A PixelDouble field is cleared as an int32_t, matching the width that fieldFits
            // requires.
            case E::PixelDouble: *static_cast<int32_t*>(field) = 0; break;
            case E::Byte: *static_cast<uint8_t*>(field) = 0; break;
            case E::UShort: *static_cast<uint16_t*>(field) = 0; break;
            case E::Double: *static_cast<double*>(field) = 0.0; break;
            // For text the pointer is only reset to null; the text it pointed at is not touched.
            // For the property kinds, field is the union, and the column's kind decides how many
            // bytes are cleared, e.g. eight for E::Double.
            case E::Text: *static_cast<const char16_t**>(field) = nullptr; break;
        }
    }
}
