// Fixture files of older and newer schema versions, written from the file format's
// description (not from the engine's column tables), so the tests compare two sources.
#pragma once

#include <string>

#include "tests/base/projectdb/dbTestFiles.h"

// The summary and the twelve application tables as a version-9 program made them, plus the
// property tables and the version-10 columns for version 10. versionRow is the number stored
// in the version row (0 stands for 9); encoding the file's text encoding. One row in TypeD,
// Map, CP, POI and WP.
inline void writeOldFile(const std::string& path, int version, int versionRow,
                         const std::string& encoding = "UTF-16le") {
    // Any version below 10 gets the version-9 layout; 10 or more adds the three property tables
    // and the version-10 columns of TypeD and Map.
    const bool v10 = version >= 10;
    rawDB_C raw(path);
    raw.Exec("PRAGMA encoding = '" + encoding + "';");
    raw.Exec("BEGIN;");
    raw.Exec("CREATE TABLE BW_KWNLib (fUserType INT, fDBType INT, fObjNo INT, fObjFreeNo INT, fTypeName VARCHAR(128));");
    // The version row has user type 0 and keeps the version in fDBType, so a versionRow of 0
    // writes the case where 0 must be read as 9.
    raw.Exec("INSERT INTO BW_KWNLib VALUES(0, " + std::to_string(versionRow) + ", 0, 0, NULL);");
    // Each entry is the user type, the kind written to fDBType, and the table name. TagD and FileD
    // share kind 2, NTag and FTag share kind 4, and Map uses kind 16. The last three entries exist
    // only in version 10.
    const char* tables[][3] = {{"1", "1", "TypeD"}, {"2", "2", "TagD"},   {"3", "2", "FileD"}, {"4", "3", "ValD"},
                               {"5", "4", "NTag"},  {"6", "4", "FTag"},   {"7", "5", "Val"},   {"8", "6", "CP"},
                               {"9", "7", "POI"},   {"10", "8", "WP"},    {"11", "9", "Line"}, {"12", "16", "Map"},
                               {"13", "17", "PropInt"}, {"14", "18", "PropDouble"}, {"15", "19", "PropText"}};
    // The loop writes 12 summary rows for version 9 and 15 for version 10, in user-type order.
    for (int i = 0; i < (v10 ? 15 : 12); ++i) {
        const std::string name = tables[i][2];
        // fObjNo is 1 for exactly the tables that receive one row below, so each count matches the
        // rows a reader finds.
        const bool hasRow = name == "TypeD" || name == "Map" || name == "CP" || name == "POI" || name == "WP";
        raw.Exec(std::string("INSERT INTO BW_KWNLib VALUES(") + tables[i][0] + ", " + tables[i][1] + ", " +
                 (hasRow ? "1" : "0") + ", 0, '" + name + "');");
    }
    raw.Exec(std::string("CREATE TABLE TypeD (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fIcon VARCHAR(256), "
                         "fParentID INT, fValID INT") + (v10 ? ", fOrder INT" : "") + ");");
    raw.Exec("CREATE TABLE TagD (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fObjType INT);");
    raw.Exec("CREATE TABLE FileD (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fObjType INT);");
    raw.Exec("CREATE TABLE ValD (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fParentID INT, fObjType INT, "
             "fNextID INT, fPrevID INT);");
    raw.Exec("CREATE TABLE NTag (fID INT PRIMARY KEY, fZero INT, fStartType INT, fStartID INT, fEndType INT, fEndID INT);");
    raw.Exec("CREATE TABLE FTag (fID INT PRIMARY KEY, fZero INT, fStartType INT, fStartID INT, fEndType INT, fEndID INT);");
    raw.Exec("CREATE TABLE Val (fID INT PRIMARY KEY, fZero INT, fStartType INT, fStartID INT, fEndType INT, fEndID INT, "
             "fValue TEXT);");
    raw.Exec("CREATE TABLE CP (fID INT PRIMARY KEY, fZero INT, fParentID INT, fPosX INT, fPosY INT, fLongitude DOUBLE, "
             "fLatitude DOUBLE);");
    raw.Exec("CREATE TABLE POI (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(128), fTypeID INT, fMapID INT, "
             "fLongitude DOUBLE, fLatitude DOUBLE);");
    raw.Exec("CREATE TABLE WP (fID INT PRIMARY KEY, fZero INT, fParentID INT, fTypeID INT, fMapID INT, fNextID INT, "
             "fPrevID INT, fPOIID INT, fLongitude DOUBLE, fLatitude DOUBLE);");
    raw.Exec("CREATE TABLE Line (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fParentID INT, fTypeID INT, fWPID INT);");
    raw.Exec(std::string("CREATE TABLE Map (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fFile VARCHAR(256), "
                         "fParentID INT, fBeCal INT") +
             (v10 ? ", fOrder INT, fMapLevel INT, fMapGSize INT, fMapWidth INT, fMapHeight INT" : "") + ");");
    // The three property tables differ only in the SQL type of fValue; each entry holds the table
    // name and that type, split at the blank.
    if (v10) {
        for (const char* prop : {"PropInt INT", "PropDouble DOUBLE", "PropText TEXT"}) {
            const std::string p = prop;
            const std::string name = p.substr(0, p.find(' '));
            const std::string type = p.substr(p.find(' ') + 1);
            raw.Exec("CREATE TABLE " + name + " (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fObjType INT, "
                     "fObjID INT, fUserFlag INT, fValue " + type + ");");
        }
    }
    // Version 10 appends fOrder = 1, which the upgrade test expects to survive, while a version-9
    // file gets 0 there.
    raw.Exec(std::string("INSERT INTO TypeD VALUES (1, 0, 'Root', 'root.png', 0, 0") + (v10 ? ", 1" : "") + ");");
    // Version 10 appends fOrder 3, level 2, grid size 240 and 800 by 600 pixels, which the upgrade
    // test expects to find unchanged.
    raw.Exec(std::string("INSERT INTO Map VALUES (1, 0, 'Harbour', 'harbour.jpg', 0, 1") +
             (v10 ? ", 3, 2, 240, 800, 600" : "") + ");");
    raw.Exec("INSERT INTO CP VALUES (1, 0, 1, 10, 20, 4.5, 51.25);");
    raw.Exec("INSERT INTO POI VALUES (1, 0, 'Pier', 1, 1, 100.0, 200.0);");
    raw.Exec("INSERT INTO WP VALUES (1, 0, 0, 1, 1, 0, 0, 1, 4.75, 51.5);");
    // END commits the BEGIN above, so the whole fixture is written in one transaction.
    raw.Exec("END;");
}
