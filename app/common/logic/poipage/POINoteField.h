// Where a project keeps the notes of its POIs: the Text field named "_Note" of the project's
// first root POI type (one such field per project); a POI's note is its value of that field.
#pragma once

struct kwnDB_S;
struct kwnFieldDefRec_S;
struct kwnTypeRec_S;

// The project's first root type in the database's order; none when it has no type.
kwnTypeRec_S* POIFirstRootType(kwnDB_S* db);
// The first field of the first root type, in its chain order, named exactly "_Note" and of
// code Text; none when there is none.
kwnFieldDefRec_S* POIFindNoteField(kwnDB_S* db);
