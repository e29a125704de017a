// In-memory records of the project database: one per row of every object table, all kept in
// memory while the database is open (see kwnDB.h). A record begins with the header kwnRec_S;
// the fields of its kind follow. Texts point into the database's string pool, so two texts of
// one database are equal exactly when their pointers are equal; a text never set is none
// (null), an empty text is the pool's shared empty text.
//
// The order of fields here is memory order only; the file's column order is fixed by the
// column tables of kwnColumns.h, which map columns to fields by name.
#pragma once

#include <cstdint>

// Object type ids: each names one table. They are stored in the file (summary rows, link
// ends, property owners), so they never change.
enum kwnObjType : uint8_t {
    kwnObjNone = 0,
    kwnObjTypeD = 1,       // POI types
    kwnObjTagD = 2,        // tags
    kwnObjFileD = 3,       // file tags
    kwnObjValD = 4,        // field definitions of POI types
    kwnObjNTag = 5,        // tag links
    kwnObjFTag = 6,        // file-tag links
    kwnObjVal = 7,         // field values (links with a text)
    kwnObjCP = 8,          // calibration points
    kwnObjPOI = 9,         // POIs
    kwnObjWP = 10,         // waypoints of lines
    kwnObjLine = 11,       // lines
    kwnObjMap = 12,        // maps
    kwnObjPropInt = 13,    // integer properties
    kwnObjPropDouble = 14, // double properties
    kwnObjPropText = 15,   // text properties
};

// Row layouts. Kind 11 is not a table: it marks the summary's version row.
enum kwnRecKind : uint8_t {
    kwnKindNone = 0,
    kwnKindType = 1,
    kwnKindTag = 2,
    kwnKindFieldDef = 3,
    kwnKindLink = 4,
    kwnKindValue = 5,
    kwnKindCalibPnt = 6,
    kwnKindPoi = 7,
    kwnKindWayPnt = 8,
    kwnKindLine = 9,
    kwnKindVersion = 11,
    kwnKindMap = 16,
    kwnKindPropInt = 17,
    kwnKindPropDouble = 18,
    kwnKindPropText = 19,
};

struct kwnRec_S {
    kwnRec_S* next;     // next record of the same id-index bucket; engine-owned
    uint8_t slot;       // registry slot of the record's database, 1..253
    uint8_t objType;    // kwnObjType of its table
    uint8_t deleted;    // 1 while the row has fZero = 1 (the id waits for reuse), else 0
    int32_t id;         // the row's fID, 1.. ; kept while the record is deleted
    int32_t nextFreed;  // engine-owned: next freed id of the table while deleted; 0 ends
};

struct kwnTypeRec_S : kwnRec_S {
    const char16_t* fName;  // type name
    const char16_t* fIcon;  // icon file name
    int32_t fParentID;      // parent type; 0 at the root
    int32_t fValID;         // first field definition; 0 none
    int32_t fOrder;         // place among the siblings, from 1
};

struct kwnTagRec_S : kwnRec_S {
    const char16_t* fName;
    uint8_t fObjType;
};

struct kwnFieldDefRec_S : kwnRec_S {
    const char16_t* fName;  // field name
    uint8_t fObjType;       // field-type code
    int32_t fParentID;      // owning type
    int32_t fNextID;        // next field of the type's chain; 0 none
    int32_t fPrevID;        // previous field; 0 none
};

// A link from the object (fStartType, fStartID) to the object (fEndType, fEndID).
struct kwnLinkRec_S : kwnRec_S {
    uint8_t fStartType;
    uint8_t fEndType;
    int32_t fStartID;
    int32_t fEndID;
};

// A field value: start is the POI, end the field definition; the value is stored as text.
struct kwnValueRec_S : kwnLinkRec_S {
    const char16_t* fValue;
};

struct kwnCalibPntRec_S : kwnRec_S {
    const char16_t* fName;
    int32_t fParentID;   // map
    int32_t fPosX;       // image pixels
    int32_t fPosY;
    double fLongitude;
    double fLatitude;
};

struct kwnPoiRec_S : kwnRec_S {
    const char16_t* fName;
    int32_t fTypeID;
    int32_t fMapID;
    int32_t fLongitude;  // pixel x on the map image (a DOUBLE column holding a whole number)
    int32_t fLatitude;   // pixel y on the map image (likewise)
    double fRealLong;    // longitude
    double fRealLati;    // latitude
};

struct kwnWayPntRec_S : kwnRec_S {
    int32_t fTypeID;
    int32_t fMapID;
    int32_t fParentID;  // line
    int32_t fPOIID;
    int32_t fNextID;    // neighbour waypoints; 0 none
    int32_t fPrevID;
    int32_t fPosX;
    int32_t fPosY;
    double fLongitude;
    double fLatitude;
};

struct kwnLineRec_S : kwnRec_S {
    const char16_t* fName;
    int32_t fTypeID;
    int32_t fWPID;      // first waypoint
    int32_t fParentID;
};

struct kwnMapRec_S : kwnRec_S {
    const char16_t* fName;
    const char16_t* fFile;  // image file name
    int32_t fParentID;      // parent map
    uint8_t fBeCal;         // 1 when calibrated
    uint8_t fMapGlobal;     // 1 for the project's global map
    int32_t fOrder;
    uint8_t fMapLevel;
    uint16_t fMapGSize;
    int32_t fMapWidth;      // image size in pixels
    int32_t fMapHeight;
    double fMapLBLong;      // the corners LB, LU, RU, RB as longitude and latitude
    double fMapLBLati;
    double fMapLULong;
    double fMapLULati;
    double fMapRULong;
    double fMapRULati;
    double fMapRBLong;
    double fMapRBLati;
};

// Properties of kinds 17, 18 and 19 differ only in the type of fValue.
union kwnPropValue_U {
    int32_t i;         // kind 17
    double d;          // kind 18
    const char16_t* s; // kind 19: pooled text or none
};

struct kwnPropRec_S : kwnRec_S {
    const char16_t* fName;  // property name
    uint8_t fObjType;       // type id of the object the property belongs to
    int32_t fObjID;         // id of that object
    int32_t fUserFlag;
    kwnPropValue_U fValue;
};
