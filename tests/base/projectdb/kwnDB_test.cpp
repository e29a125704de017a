/*
 * Tests the project-database engine against the file it writes, reading that file back through
 * rawDB_C and raw bytes so that the engine's view and SQLite's view are compared. The tests cover
 * creating a file with the format's fifteen tables and summary, round-tripping every record kind,
 * reusing deleted ids, upgrading version-9 and version-10 files, refusing damaged files, and the
 * slot registry. Faults are injected per statement through kwnScopedStatementFault_C. Each such
 * test checks that a failed open, insert, delete, save or upgrade leaves the file as it was and
 * leaves a failure text. Most tests build records with Create, which follows the engine's creator
 * path: kwnNewRec, then INSERT or UPDATE.
 */
#include "base/projectdb/kwnDB.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/vusys/vuStrPool.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"
#include "tests/base/projectdb/dbTestFiles.h"
#include "tests/base/projectdb/kwnDBFixtures.h"
#include "tests/support/u8.h"

namespace {

// Wraps each string as a format argument and then appends one default-built entry, so the array
// holds args.size() + 1 entries while only args.size() is passed as the count.
std::u16string formatList(const char16_t* format, const std::vector<std::u16string>& args) {
    std::vector<vuFmtArg_S> list;
    for (const auto& a : args) list.emplace_back(a);
    list.emplace_back();
    return vuFormatArgs(format, list.data(), args.size());
}

// An unchecked downcast: the caller must already know from objType which record struct the pointer
// really is.
template <typename R>
R* as(kwnRec_S* rec) {
    return static_cast<R*>(rec);
}

// Scratch-folder fixture; path_ is the UTF-16 path the engine opens, and file_ is the same file as
// a narrow path for rawDB_C and byte reads.
class kwnDBTest : public dbScratch_C {
protected:
    std::u16string path_;
    std::string file_;
    void SetUp() override {
        dbScratch_C::SetUp();
        path_ = Path16("bwuser.poi");
        file_ = PathOf("bwuser.poi");
    }
    // A new record of the type, filled by fill, written with INSERT or UPDATE as a creator does.
    template <typename R, typename F>
    R* Create(kwnDB_S& db, uint8_t type, F fill) {
        // kwnNewRec reports whether it handed out the id of a deleted row. A reused row already
        // exists in the file and must be written by UPDATE (kwnDBSaveRec), while a fresh id needs
        // an INSERT.
        bool reused = false;
        R* rec = as<R>(kwnNewRec(&db, type, &reused));
        if (!rec) return nullptr;
        fill(rec);
        const bool ok = reused ? kwnDBSaveRec(&db, rec) : kwnDBInsertObj(&db, rec);
        if (!ok) {
            // The reused flag tells kwnDeleteObj how to take the id back. The tests below show
            // that a failed fresh insert lowers highestId again, and a failed reuse leaves the
            // record deleted and counted as freed.
            kwnDeleteObj(&db, rec, reused);
            return nullptr;
        }
        return rec;
    }
};

}  // namespace

// The CREATE statements of the file format, filled with the table and column names.
TEST_F(kwnDBTest, NewFileHasTheFormatsTablesSummaryEncodingAndJournal) {
    kwnDB_S db;
    ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    // state is 1 while open, 0 after kwnCloseDB, and 2 after a failed open, as the later tests
    // check; an open database always holds a nonzero slot.
    EXPECT_EQ(1, db.state);
    EXPECT_NE(0, db.slot);
    for (int t = 1; t <= 15; ++t) {
        kwnTable_S* table = kwnGetTable(db.schema, static_cast<uint8_t>(t));
        ASSERT_NE(nullptr, table);
        // A new file holds no objects, so every table's highest id starts at 0.
        EXPECT_EQ(0, table->highestId);
    }
    kwnCloseDB(&db);
    EXPECT_EQ(0, db.state);

    // The formats are named after the kind number of the tables that use them. k3 serves both ValD
    // and PropInt, since both have INT columns except a VARCHAR third column.
    const char16_t* k1 = u"CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s VARCHAR(256), %s VARCHAR(256), %s INT, %s INT, %s INT);";
    const char16_t* k2 = u"CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s VARCHAR(256), %s INT);";
    const char16_t* k3 = u"CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s VARCHAR(256), %s INT, %s INT, %s INT, %s INT);";
    const char16_t* k4 = u"CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s INT, %s INT, %s INT, %s INT);";
    const char16_t* k5 = u"CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s INT, %s INT, %s INT, %s INT, %s TEXT);";
    const char16_t* k6 = u"CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s INT, %s INT, %s INT, %s DOUBLE, %s DOUBLE, %s TEXT);";
    const char16_t* k7 = u"CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s VARCHAR(128), %s INT, %s INT, %s DOUBLE, %s DOUBLE, %s DOUBLE, %s DOUBLE);";
    const char16_t* k8 = u"CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s INT, %s INT, %s INT, %s INT, %s INT, %s INT, %s DOUBLE, %s DOUBLE, %s INT, %s INT);";
    const char16_t* k9 = u"CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s VARCHAR(256), %s INT, %s INT, %s INT);";
    const char16_t* k16 = u"CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s VARCHAR(256), %s VARCHAR(256), %s INT, %s INT, %s INT, %s INT, %s INT, %s INT, %s INT, %s INT, %s DOUBLE, %s DOUBLE, %s DOUBLE, %s DOUBLE, %s DOUBLE, %s DOUBLE, %s DOUBLE, %s DOUBLE);";
    const char16_t* k18 = u"CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s VARCHAR(256), %s INT, %s INT, %s INT, %s DOUBLE);";
    const char16_t* k19 = u"CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s VARCHAR(256), %s INT, %s INT, %s INT, %s TEXT);";
    const std::vector<std::u16string> link = {u"fID", u"fZero", u"fStartType", u"fStartID", u"fEndType", u"fEndID"};
    const std::vector<std::u16string> prop = {u"fID", u"fZero", u"fName", u"fObjType", u"fObjID", u"fUserFlag", u"fValue"};
    struct expected_S {
        const char16_t* table;
        const char16_t* format;
        std::vector<std::u16string> columns;
    };
    const std::vector<expected_S> expected = {
        {u"BW_KWNLib", u"CREATE TABLE %s (%s INT, %s INT, %s INT, %s INT, %s VARCHAR(128));",
         {u"fUserType", u"fDBType", u"fObjNo", u"fObjFreeNo", u"fTypeName"}},
        {u"TypeD", k1, {u"fID", u"fZero", u"fName", u"fIcon", u"fParentID", u"fValID", u"fOrder"}},
        {u"TagD", k2, {u"fID", u"fZero", u"fName", u"fObjType"}},
        {u"FileD", k2, {u"fID", u"fZero", u"fName", u"fObjType"}},
        {u"ValD", k3, {u"fID", u"fZero", u"fName", u"fParentID", u"fObjType", u"fNextID", u"fPrevID"}},
        {u"NTag", k4, link},
        {u"FTag", k4, link},
        {u"Val", k5, {u"fID", u"fZero", u"fStartType", u"fStartID", u"fEndType", u"fEndID", u"fValue"}},
        {u"CP", k6, {u"fID", u"fZero", u"fParentID", u"fPosX", u"fPosY", u"fLongitude", u"fLatitude", u"fName"}},
        {u"POI", k7, {u"fID", u"fZero", u"fName", u"fTypeID", u"fMapID", u"fLongitude", u"fLatitude", u"fRealLong", u"fRealLati"}},
        {u"WP", k8, {u"fID", u"fZero", u"fParentID", u"fTypeID", u"fMapID", u"fNextID", u"fPrevID", u"fPOIID",
                     u"fLongitude", u"fLatitude", u"fPosX", u"fPosY"}},
        {u"Line", k9, {u"fID", u"fZero", u"fName", u"fParentID", u"fTypeID", u"fWPID"}},
        {u"Map", k16, {u"fID", u"fZero", u"fName", u"fFile", u"fParentID", u"fBeCal", u"fOrder", u"fMapLevel",
                       u"fMapGSize", u"fMapWidth", u"fMapHeight", u"fMapGlobal", u"fMapLBLong", u"fMapLBLati",
                       u"fMapLULong", u"fMapLULati", u"fMapRULong", u"fMapRULati", u"fMapRBLong", u"fMapRBLati"}},
        {u"PropInt", k3, prop},
        {u"PropDouble", k18, prop},
        {u"PropText", k19, prop},
    };
    rawDB_C raw(file_);
    // Ordering by rowid yields the tables in creation order, so the expected list must follow it:
    // the summary first, then user types 1 to 15.
    const auto tables = raw.Rows("SELECT name, sql FROM sqlite_master WHERE type='table' ORDER BY rowid");
    ASSERT_EQ(expected.size(), tables.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        std::vector<std::u16string> args = {expected[i].table};
        args.insert(args.end(), expected[i].columns.begin(), expected[i].columns.end());
        std::string sql = vuUtf16ToUtf8(formatList(expected[i].format, args));
        sql.pop_back();  // sqlite_master keeps the statement without its ";"
        EXPECT_EQ(vuUtf16ToUtf8(expected[i].table) + "|" + sql, tables[i]);
    }
    // INT PRIMARY KEY (unlike INTEGER PRIMARY KEY) does not alias the rowid, so SQLite builds a
    // sqlite_autoindex for each table; any other index, view or trigger is an error.
    EXPECT_EQ("0", raw.One("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('view', 'trigger') OR "
                           "(type='index' AND name NOT LIKE 'sqlite_autoindex_%')"));

    // Columns are fUserType|fDBType|fObjNo|fObjFreeNo|fTypeName. Row 0 carries version 11 and no
    // name, and each table row has zero objects and zero freed ids.
    const std::vector<std::string> summary = {
        "0|11|0|0|NULL",      "1|1|0|0|TypeD",       "2|2|0|0|TagD",       "3|2|0|0|FileD",
        "4|3|0|0|ValD",       "5|4|0|0|NTag",        "6|4|0|0|FTag",       "7|5|0|0|Val",
        "8|6|0|0|CP",         "9|7|0|0|POI",         "10|8|0|0|WP",        "11|9|0|0|Line",
        "12|16|0|0|Map",      "13|17|0|0|PropInt",   "14|18|0|0|PropDouble", "15|19|0|0|PropText"};
    EXPECT_EQ(summary, raw.Rows("SELECT * FROM BW_KWNLib"));
    EXPECT_EQ("UTF-16le", raw.One("PRAGMA encoding"));
    // "delete" is the rollback journal mode in which the journal file is removed at each commit.
    EXPECT_EQ("delete", raw.One("PRAGMA journal_mode"));

    // The header: offset 44 schema format (1 = legacy), 56 text encoding (2 = UTF-16le),
    // 18 and 19 read and write versions (1 = rollback journal, 2 = WAL).
    const std::string bytes = fileBytes(file_);
    ASSERT_GT(bytes.size(), 100u);
    // SQLite stores multi-byte header fields big-endian; for example, the bytes 00 00 00 02 at
    // offset 56 read as 2.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    EXPECT_EQ(1u, be32(44)) << "legacy file format";
    EXPECT_EQ(2u, be32(56)) << "UTF-16le";
    // Read and write versions of 1 mark a rollback-journal file; WAL mode would write 2 in both.
    EXPECT_EQ(1, bytes[18]);
    EXPECT_EQ(1, bytes[19]);
}

namespace {

// Every field of a record, by kind, as text; written field by field so a column that the
// engine misses or swaps shows up.
std::string describe(kwnRec_S* r) {
    // std::to_string prints six decimals for a double (4.5 gives "4.500000"), so the expected
    // strings below carry that form.
    auto n = [](double v) { return std::to_string(v); };
    auto i = [](long v) { return std::to_string(v); };
    // Every line starts with the id and, for a deleted record, " deleted", so "1 deleted:" and
    // "1:" tell the two apart.
    std::string s = i(r->id) + (r->deleted ? " deleted" : "") + ":";
    switch (r->objType) {
        case kwnObjTypeD: {
            auto* t = as<kwnTypeRec_S>(r);
            return s + u8(t->fName) + "," + u8(t->fIcon) + "," + i(t->fParentID) + "," + i(t->fValID) + "," + i(t->fOrder);
        }
        case kwnObjTagD:
        case kwnObjFileD: {
            auto* t = as<kwnTagRec_S>(r);
            return s + u8(t->fName) + "," + i(t->fObjType);
        }
        case kwnObjValD: {
            auto* f = as<kwnFieldDefRec_S>(r);
            return s + u8(f->fName) + "," + i(f->fObjType) + "," + i(f->fParentID) + "," + i(f->fNextID) + "," + i(f->fPrevID);
        }
        case kwnObjNTag:
        case kwnObjFTag: {
            auto* l = as<kwnLinkRec_S>(r);
            return s + i(l->fStartType) + "," + i(l->fStartID) + "," + i(l->fEndType) + "," + i(l->fEndID);
        }
        case kwnObjVal: {
            auto* v = as<kwnValueRec_S>(r);
            return s + i(v->fStartType) + "," + i(v->fStartID) + "," + i(v->fEndType) + "," + i(v->fEndID) + "," + u8(v->fValue);
        }
        case kwnObjCP: {
            auto* c = as<kwnCalibPntRec_S>(r);
            return s + u8(c->fName) + "," + i(c->fParentID) + "," + i(c->fPosX) + "," + i(c->fPosY) + "," + n(c->fLongitude) +
                   "," + n(c->fLatitude);
        }
        case kwnObjPOI: {
            auto* p = as<kwnPoiRec_S>(r);
            // The POI's fLongitude and fLatitude are printed as integers, being pixel positions,
            // while fRealLong and fRealLati are the doubles.
            return s + u8(p->fName) + "," + i(p->fTypeID) + "," + i(p->fMapID) + "," + i(p->fLongitude) + "," +
                   i(p->fLatitude) + "," + n(p->fRealLong) + "," + n(p->fRealLati);
        }
        case kwnObjWP: {
            auto* w = as<kwnWayPntRec_S>(r);
            return s + i(w->fTypeID) + "," + i(w->fMapID) + "," + i(w->fParentID) + "," + i(w->fPOIID) + "," + i(w->fNextID) +
                   "," + i(w->fPrevID) + "," + i(w->fPosX) + "," + i(w->fPosY) + "," + n(w->fLongitude) + "," + n(w->fLatitude);
        }
        case kwnObjLine: {
            auto* l = as<kwnLineRec_S>(r);
            return s + u8(l->fName) + "," + i(l->fTypeID) + "," + i(l->fWPID) + "," + i(l->fParentID);
        }
        case kwnObjMap: {
            auto* m = as<kwnMapRec_S>(r);
            return s + u8(m->fName) + "," + u8(m->fFile) + "," + i(m->fParentID) + "," + i(m->fBeCal) + "," + i(m->fMapGlobal) +
                   "," + i(m->fOrder) + "," + i(m->fMapLevel) + "," + i(m->fMapGSize) + "," + i(m->fMapWidth) + "," +
                   i(m->fMapHeight) + "," + n(m->fMapLBLong) + "," + n(m->fMapLBLati) + "," + n(m->fMapLULong) + "," +
                   n(m->fMapLULati) + "," + n(m->fMapRULong) + "," + n(m->fMapRULati) + "," + n(m->fMapRBLong) + "," +
                   n(m->fMapRBLati);
        }
        case kwnObjPropInt:
        case kwnObjPropDouble:
        case kwnObjPropText: {
            auto* p = as<kwnPropRec_S>(r);
            s += u8(p->fName) + "," + i(p->fObjType) + "," + i(p->fObjID) + "," + i(p->fUserFlag) + ",";
            if (r->objType == kwnObjPropInt) return s + i(p->fValue.i);
            if (r->objType == kwnObjPropDouble) return s + n(p->fValue.d);
            return s + u8(p->fValue.s);
        }
    }
    // A record whose objType is outside 1 to 15 reaches no case and prints "?", so a wrong kind
    // shows in the comparison.
    return s + "?";
}

// Sets every field of the record to a value of its own, distinct from 0 and from the others.
void fillAll(kwnDB_S& db, kwnRec_S* r) {
    // The texts are interned in the database's pool, so a loaded record's text can be compared
    // with them by pointer.
    auto text = [&](const char16_t* t) { return kwnDBInternText(&db, t); };
    switch (r->objType) {
        // The brace lists copy the record's base part from *r first, keeping its id, type and
        // slot, and then set every field to its own value.
        case kwnObjTypeD: *as<kwnTypeRec_S>(r) = {{*r}, text(u"Caf\u00e9s"), text(u"cup.png"), 11, 12, 13}; break;
        case kwnObjTagD:
        // 0xAB is 171, the value the raw read of TagD expects.
        case kwnObjFileD: *as<kwnTagRec_S>(r) = {{*r}, text(u"tag"), 0xAB}; break;
        case kwnObjValD: *as<kwnFieldDefRec_S>(r) = {{*r}, text(u"Phone"), 5, 21, 22, 23}; break;
        case kwnObjNTag:
        case kwnObjFTag: *as<kwnLinkRec_S>(r) = {{*r}, 9, 4, 31, 32}; break;
        // kwnValueRec_S builds on the link layout: the inner braces fill the link part, and the
        // text after them fills fValue.
        case kwnObjVal: *as<kwnValueRec_S>(r) = {{{*r}, 9, 4, 41, 42}, text(u"\U0001F600 +44 20")}; break;
        case kwnObjCP: *as<kwnCalibPntRec_S>(r) = {{*r}, text(u"NW corner"), 51, 52, 53, -3.25, 51.125}; break;
        // The negative pixel -63 checks that signed pixel values survive the file's DOUBLE column.
        case kwnObjPOI: *as<kwnPoiRec_S>(r) = {{*r}, text(u"Pier"), 61, 62, -63, 64, 4.0625, -52.5}; break;
        case kwnObjWP: *as<kwnWayPntRec_S>(r) = {{*r}, 71, 72, 73, 74, 75, 76, 77, 78, 7.5, -8.5}; break;
        case kwnObjLine: *as<kwnLineRec_S>(r) = {{*r}, text(u"Route"), 81, 82, 83}; break;
        // The two 1s are fBeCal and fMapGlobal, and 0xBEEF is the grid size; every value differs
        // from the next, so two swapped columns would show.
        case kwnObjMap:
            *as<kwnMapRec_S>(r) = {{*r}, text(u"Harbour"), text(u"harbour.jpg"), 91, 1, 1, 92, 7, 0xBEEF, 800, 600,
                                   1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5};
            break;
        case kwnObjPropInt:
        case kwnObjPropDouble:
        case kwnObjPropText: {
            auto* p = as<kwnPropRec_S>(r);
            p->fName = text(u"kwnAnnotate");
            p->fObjType = 7;
            p->fObjID = 101;
            p->fUserFlag = 102;
            if (r->objType == kwnObjPropInt) p->fValue.i = -103;
            if (r->objType == kwnObjPropDouble) p->fValue.d = 104.25;
            if (r->objType == kwnObjPropText) p->fValue.s = text(u"a caption");
            break;
        }
    }
}

}  // namespace

TEST_F(kwnDBTest, EveryKindRoundTripsWithEveryColumn) {
    std::vector<std::string> written;
    {
        kwnDB_S db;
        ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
        for (int t = 1; t <= 15; ++t) {
            // Type ids 1 to 15 are exactly the fifteen tables, so this makes one record in every
            // table, each with id 1.
            kwnRec_S* rec = Create<kwnRec_S>(db, static_cast<uint8_t>(t), [&](kwnRec_S* r) { fillAll(db, r); });
            ASSERT_NE(nullptr, rec) << "type " << t;
            written.push_back(describe(rec));
        }
        // Never-set texts stay none; an empty text stays empty.
        auto* blank = Create<kwnTypeRec_S>(db, kwnObjTypeD, [&](kwnTypeRec_S* r) { r->fIcon = kwnDBInternText(&db, u""); });
        ASSERT_NE(nullptr, blank);
        EXPECT_EQ(nullptr, blank->fName);
        kwnCloseDB(&db);
    }
    rawDB_C raw(file_);
    // The name is stored as SQL NULL, while the icon is an empty text, shown as nothing after the
    // last "|".
    EXPECT_EQ("2|null|text|", raw.One("SELECT fID, typeof(fName), typeof(fIcon), fIcon FROM TypeD WHERE fID=2"));
    EXPECT_EQ("1|0|Pier|61|62|-63.0|64.0|4.0625|-52.5", raw.One("SELECT * FROM POI"))
        << "the pixel position is stored as whole-number doubles";
    // In the file fMapGlobal (1) comes after fMapHeight, unlike the in-memory order that describe
    // prints, and 0xBEEF reads as 48879.
    EXPECT_EQ("1|0|Harbour|harbour.jpg|91|1|92|7|48879|800|600|1|1.5|2.5|3.5|4.5|5.5|6.5|7.5|8.5", raw.One("SELECT * FROM Map"));
    EXPECT_EQ("1|0|171", raw.One("SELECT fID, fZero, fObjType FROM TagD"));
    // TypeD holds two records (Café and the blank one) and no freed ids.
    EXPECT_EQ("2|0", raw.One("SELECT fObjNo, fObjFreeNo FROM BW_KWNLib WHERE fUserType=1"));

    kwnDB_S db;
    ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    for (int t = 1; t <= 15; ++t) {
        kwnRec_S* rec = kwnGetObj(&db, static_cast<uint8_t>(t), 1);
        ASSERT_NE(nullptr, rec) << "type " << t;
        EXPECT_EQ(written[t - 1], describe(rec)) << "type " << t;
        // A loaded record carries the slot of the database that loaded it, which kwnRecDB uses to
        // find its database.
        EXPECT_EQ(db.slot, rec->slot);
        EXPECT_EQ(t, rec->objType);
    }
    auto* blank = as<kwnTypeRec_S>(kwnGetObj(&db, kwnObjTypeD, 2));
    ASSERT_NE(nullptr, blank);
    EXPECT_EQ(nullptr, blank->fName) << "NULL loads as none";
    // Compared by pointer: every empty text shares one pooled string.
    EXPECT_EQ(vuStrPool_C::EmptyText(), blank->fIcon) << "an empty text loads as the shared empty text";
    EXPECT_EQ(as<kwnTypeRec_S>(kwnGetObj(&db, kwnObjTypeD, 1))->fName, kwnDBInternText(&db, u"Caf\u00e9s"))
        << "loaded texts are pooled";
}

TEST_F(kwnDBTest, LookupsOutsideTheTablesGiveNone) {
    kwnDB_S db;
    // A handle that was never opened has no tables, so both the lookup and the creation give none.
    EXPECT_EQ(nullptr, kwnGetObj(&db, kwnObjPOI, 1)) << "closed handle";
    EXPECT_EQ(nullptr, kwnNewRec(&db, kwnObjPOI, nullptr));
    ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    ASSERT_NE(nullptr, Create<kwnPoiRec_S>(db, kwnObjPOI, [](kwnPoiRec_S*) {}));
    EXPECT_NE(nullptr, kwnGetObj(&db, kwnObjPOI, 1));
    // Ids start at 1, so 0 and -1 name no record, and 2 lies above the only record written.
    EXPECT_EQ(nullptr, kwnGetObj(&db, kwnObjPOI, 0));
    EXPECT_EQ(nullptr, kwnGetObj(&db, kwnObjPOI, 2)) << "above the highest id";
    EXPECT_EQ(nullptr, kwnGetObj(&db, kwnObjPOI, -1));
    // Type ids outside 1 to 15 have no table.
    EXPECT_EQ(nullptr, kwnGetObj(&db, 0, 1));
    EXPECT_EQ(nullptr, kwnGetObj(&db, 16, 1));
    EXPECT_EQ(nullptr, kwnNewRec(&db, 200, nullptr));
    EXPECT_EQ(kwnKindVersion, kwnGetTypeKind(db.schema, 16));
    EXPECT_EQ(kwnKindMap, kwnGetTypeKind(db.schema, kwnObjMap));
    EXPECT_EQ(std::u16string(u"PropText"), kwnGetTypeTableName(db.schema, kwnObjPropText));
    // kwnRecSize takes a kind rather than a type id; 11 is no record kind and gives 0.
    EXPECT_EQ(0u, kwnRecSize(11));
    EXPECT_EQ(sizeof(kwnMapRec_S), kwnRecSize(kwnKindMap));
    EXPECT_EQ(nullptr, kwnDBInternText(&db, nullptr));
}

TEST_F(kwnDBTest, DeletedIdsAreReusedHighestFirstThroughUpdate) {
    {
        kwnDB_S db;
        ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
        // Eight POIs with ids 1 to 8, each given a name and type so that a delete visibly clears
        // them.
        for (int i = 1; i <= 8; ++i) {
            ASSERT_NE(nullptr, Create<kwnPoiRec_S>(db, kwnObjPOI, [&](kwnPoiRec_S* p) {
                          p->fName = kwnDBInternText(&db, vuUtf8ToUtf16("P" + std::to_string(i)).c_str());
                          p->fTypeID = 1;
                      }));
        }
        EXPECT_TRUE(kwnDeleteObj(&db, kwnGetObj(&db, kwnObjPOI, 4), false));
        EXPECT_TRUE(kwnDeleteObj(&db, kwnGetObj(&db, kwnObjPOI, 7), false));
        kwnRec_S* seven = kwnGetObj(&db, kwnObjPOI, 7);
        ASSERT_NE(nullptr, seven);
        EXPECT_EQ(1, seven->deleted) << "a deleted record is still found, flagged";
        EXPECT_EQ(7, seven->id);
        EXPECT_EQ(nullptr, as<kwnPoiRec_S>(seven)->fName) << "its fields are cleared";
        EXPECT_FALSE(kwnDeleteObj(&db, seven, false)) << "a second delete changes nothing";
        kwnCloseDB(&db);
    }
    {
        rawDB_C raw(file_);
        // Deleted rows stay in the file with fZero = 1; their name becomes NULL and fTypeID
        // becomes 0.
        EXPECT_EQ("4|1|NULL|0,7|1|NULL|0", raw.One("SELECT group_concat(fID || '|' || fZero || '|' || "
                                                   "ifnull(fName, 'NULL') || '|' || fTypeID, ',') FROM POI WHERE fZero=1"));
        EXPECT_EQ("8|1", raw.One("SELECT fObjNo, fObjFreeNo FROM BW_KWNLib WHERE fUserType=9"))
            << "the row written with the second delete holds the freed count from before it";
    }
    kwnDB_S db;
    ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i) {
        kwnPoiRec_S* p = Create<kwnPoiRec_S>(db, kwnObjPOI, [&](kwnPoiRec_S* r) { r->fName = kwnDBInternText(&db, u"again"); });
        ASSERT_NE(nullptr, p);
        ids.push_back(p->id);
    }
    // Freed ids come back highest first (7, then 4), and only when none is left does a new id
    // follow the highest, giving 9.
    EXPECT_EQ((std::vector<int32_t>{7, 4, 9}), ids);
    // A record deleted and created again at once gets its own id back.
    EXPECT_TRUE(kwnDeleteObj(&db, kwnGetObj(&db, kwnObjPOI, 2), false));
    kwnPoiRec_S* two = Create<kwnPoiRec_S>(db, kwnObjPOI, [](kwnPoiRec_S*) {});
    ASSERT_NE(nullptr, two);
    EXPECT_EQ(2, two->id);
    // Without the flush, the summary row would still hold the counters from the last write that
    // carried them.
    EXPECT_TRUE(kwnDBFlushCounters(&db));
    kwnCloseDB(&db);
    rawDB_C raw(file_);
    // Nine rows, the highest being 9, and none flagged: both reused ids were written over their
    // old rows by UPDATE, not added by INSERT.
    EXPECT_EQ("9|9|0", raw.One("SELECT COUNT(*), MAX(fID), SUM(fZero) FROM POI")) << "reuse went through UPDATE";
    EXPECT_EQ("again", raw.One("SELECT fName FROM POI WHERE fID=4"));
    // After the flush the count is 9 and no freed ids remain, since both were handed out again.
    EXPECT_EQ("9|0", raw.One("SELECT fObjNo, fObjFreeNo FROM BW_KWNLib WHERE fUserType=9"));
}

TEST_F(kwnDBTest, DeleteClearsByKindAndCountersLagUntilFlush) {
    kwnDB_S db;
    ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    // One fully filled record in each of three kinds whose delete keeps different fields.
    for (int t : {kwnObjCP, kwnObjLine, kwnObjMap}) {
        ASSERT_NE(nullptr, Create<kwnRec_S>(db, static_cast<uint8_t>(t), [&](kwnRec_S* r) { fillAll(db, r); }));
    }
    for (int t : {kwnObjCP, kwnObjLine, kwnObjMap}) {
        EXPECT_TRUE(kwnDeleteObj(&db, kwnGetObj(&db, static_cast<uint8_t>(t), 1), false));
    }
    EXPECT_EQ("1 deleted:NW corner,0,0,0,0.000000,0.000000", describe(kwnGetObj(&db, kwnObjCP, 1)))
        << "a calibration point keeps its name";
    EXPECT_EQ("1 deleted:<none>,81,82,83", describe(kwnGetObj(&db, kwnObjLine, 1)))
        << "a line keeps type, first waypoint and parent";
    {
        rawDB_C raw(file_);
        // In the file the CP row keeps fName in its last column, and the pixel and position
        // columns are zeroed.
        EXPECT_EQ("1|1|0|0|0|0.0|0.0|NW corner", raw.One("SELECT * FROM CP"));
        // The Line columns run fID, fZero, fName, fParentID, fTypeID, fWPID, so 83|81|82 is
        // parent, type and first waypoint.
        EXPECT_EQ("1|1|NULL|83|81|82", raw.One("SELECT * FROM Line"));
        // A map keeps nothing but its id and the deleted flag.
        EXPECT_EQ("1|1|NULL|NULL|0|0|0|0|0|0|0|0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0", raw.One("SELECT * FROM Map"));
        // The delete wrote Map's summary row with the freed count from before it, which is 0, so
        // the file still shows 1|0.
        EXPECT_EQ("1|0", raw.One("SELECT fObjNo, fObjFreeNo FROM BW_KWNLib WHERE fUserType=12"));
    }
    EXPECT_TRUE(kwnDBFlushCounters(&db));
    rawDB_C raw(file_);
    // The flush writes the current counters: one map, one of it freed.
    EXPECT_EQ("1|1", raw.One("SELECT fObjNo, fObjFreeNo FROM BW_KWNLib WHERE fUserType=12"));
    // The flush rewrites the table rows only; the version row stays at 11.
    EXPECT_EQ("0|11|0|0", raw.One("SELECT fUserType, fDBType, fObjNo, fObjFreeNo FROM BW_KWNLib WHERE fUserType=0"));
}

namespace {

struct upgradeCase_S {
    int version;     // schema of the fixture
    int versionRow;  // number in its version row
    const char* why;
};
// Lets gtest print a parameter as its why text instead of raw bytes.
void PrintTo(const upgradeCase_S& c, std::ostream* os) { *os << c.why; }

class kwnDBUpgrade : public kwnDBTest, public ::testing::WithParamInterface<upgradeCase_S> {};

}  // namespace

TEST_P(kwnDBUpgrade, OldFilesOpenAsVersion11WithTheNewLayout) {
    const upgradeCase_S c = GetParam();
    SCOPED_TRACE(c.why);
    // Writes the old file from the format's description, before the engine ever touches it.
    writeOldFile(file_, c.version, c.versionRow);
    {
        kwnDB_S fresh;
        // A file made by the engine at version 11 serves as the reference layout for the upgraded
        // one.
        ASSERT_TRUE(kwnOpenDB(&fresh, Path16("fresh.poi").c_str()));
    }
    kwnDB_S db;
    ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    // Stored pixels 100.0 and 200.0 load as whole numbers, and the real coordinates that the
    // upgrade adds load as 0.
    EXPECT_EQ("1:Pier,1,1,100,200,0.000000,0.000000", describe(kwnGetObj(&db, kwnObjPOI, 1)));
    // A version-10 file keeps its order, level, grid size and pixel size; a version-9 file had no
    // such columns and gets zeros.
    EXPECT_EQ(c.version == 10 ? "1:Harbour,harbour.jpg,0,1,0,3,2,240,800,600,0.000000,0.000000,0.000000,0.000000,"
                                "0.000000,0.000000,0.000000,0.000000"
                              : "1:Harbour,harbour.jpg,0,1,0,0,0,0,0,0,0.000000,0.000000,0.000000,0.000000,0.000000,"
                                "0.000000,0.000000,0.000000",
              describe(kwnGetObj(&db, kwnObjMap, 1)));
    // The CP name column arrives with version 11, so the old row loads with no name.
    EXPECT_EQ("1:<none>,1,10,20,4.500000,51.250000", describe(kwnGetObj(&db, kwnObjCP, 1)));
    // The upgraded file takes new objects in every table, the added ones too.
    ASSERT_NE(nullptr, Create<kwnRec_S>(db, kwnObjPropText, [&](kwnRec_S* r) { fillAll(db, r); }));
    ASSERT_NE(nullptr, Create<kwnRec_S>(db, kwnObjMap, [&](kwnRec_S* r) { fillAll(db, r); }));
    kwnCloseDB(&db);

    rawDB_C raw(file_);
    rawDB_C fresh(PathOf("fresh.poi"));
    // Counts differ from the fresh file, so only user type, kind and name are compared.
    EXPECT_EQ(fresh.Rows("SELECT fUserType, fDBType, fTypeName FROM BW_KWNLib"),
              raw.Rows("SELECT fUserType, fDBType, fTypeName FROM BW_KWNLib"));
    for (const char* table : {"BW_KWNLib", "TypeD", "TagD", "FileD", "ValD", "NTag", "FTag", "Val", "CP", "POI", "WP",
                              "Line", "Map", "PropInt", "PropDouble", "PropText"}) {
        // Every table must end up with the same columns in the same order as a file the engine
        // creates.
        EXPECT_EQ(fresh.Columns(table), raw.Columns(table)) << table;
    }
    // fOrder keeps version 10's 1; for version 9 the upgrade fills 0.
    EXPECT_EQ("1|0|Root|root.png|0|0|" + std::string(c.version == 10 ? "1" : "0"), raw.One("SELECT * FROM TypeD"));
    EXPECT_EQ("1|0|1|10|20|4.5|51.25|NULL", raw.One("SELECT * FROM CP"));
    // The two real-coordinate columns are appended to the old POI row as 0.0.
    EXPECT_EQ("1|0|Pier|1|1|100.0|200.0|0.0|0.0", raw.One("SELECT * FROM POI"));
    // The waypoint's pixel columns fPosX and fPosY are appended as 0.
    EXPECT_EQ("1|0|0|1|1|0|0|1|4.75|51.5|0|0", raw.One("SELECT * FROM WP"));
    EXPECT_EQ("0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0", raw.One("SELECT fMapGlobal, fMapLBLong, fMapLBLati, fMapLULong, fMapLULati, "
                                           "fMapRULong, fMapRULati, fMapRBLong, fMapRBLati FROM Map WHERE fID=1"));
    // The upgrade keeps the file's text encoding.
    EXPECT_EQ("UTF-16le", raw.One("PRAGMA encoding"));
}

INSTANTIATE_TEST_SUITE_P(Versions, kwnDBUpgrade,
                         ::testing::Values(upgradeCase_S{9, 9, "version 9: both upgrades"},
                                           upgradeCase_S{9, 0, "a version row of 0 counts as 9"},
                                           upgradeCase_S{10, 10, "version 10: only the version-11 columns"}));

TEST_F(kwnDBTest, NewerVersionsOpenUntouchedAndStillTakeNewRows) {
    {
        kwnDB_S db;
        ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    }
    {
        rawDB_C raw(file_);
        // Marks the file as version 12 and adds a column that the engine does not know.
        raw.Exec("UPDATE BW_KWNLib SET fDBType=12 WHERE fUserType=0;");
        raw.Exec("ALTER TABLE POI ADD fExtra INT DEFAULT 7;");
    }
    const std::string before = fileBytes(file_);
    {
        kwnDB_S db;
        ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
        kwnCloseDB(&db);
    }
    EXPECT_EQ(before, fileBytes(file_)) << "opening a version-12 file changes nothing";
    kwnDB_S db;
    ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    ASSERT_NE(nullptr, Create<kwnPoiRec_S>(db, kwnObjPOI, [&](kwnPoiRec_S* p) { p->fName = kwnDBInternText(&db, u"New"); }))
        << "the INSERT names its columns, so the extra column takes its default";
    kwnCloseDB(&db);
    rawDB_C raw(file_);
    // The unknown column took its DEFAULT of 7, and the version row still says 12.
    EXPECT_EQ("1|New|7", raw.One("SELECT fID, fName, fExtra FROM POI"));
    EXPECT_EQ("12", raw.One("SELECT fDBType FROM BW_KWNLib WHERE fUserType=0"));
}

// Texts are read straight from the rows when the file keeps them as the engine does; every
// other way a text column can hold a value (another encoding, a number, a blob, NULL, a 0 unit
// inside, a text larger than a page) must load exactly as SQLite's text conversion gives it.
TEST_F(kwnDBTest, TextColumnsLoadTheSameHoweverTheFileStoresThem) {
    const struct {
        const char* sql;    // the fName value as SQL
        const char* name;   // the name loaded (UTF-8); none for no text
    } names[] = {
        {"'Café 港 𝄞'", "Café 港 𝄞"},
        {"''", ""},
        {"NULL", nullptr},
        {"12345", "12345"},
        {"2.5", "2.5"},
        {"'Ab' || char(0) || 'cd'", "Ab"},
        {"'x' || char(0)", "x"},
    };
    const std::string longName(5000, 'q');  // spills to overflow pages
    // Each encoding gets a freshly written version-10 file, so the text cases are stored in that
    // encoding.
    for (const char* encoding : {"UTF-16le", "UTF-16be", "UTF-8"}) {
        SCOPED_TRACE(encoding);
        std::filesystem::remove(file_);
        writeOldFile(file_, 10, 10, encoding);
        // The fixture already holds POI 1 ("Pier"), so the test rows start at id 2.
        int rows = 1;
        {
            rawDB_C raw(file_);
            for (const auto& n : names) {
                raw.Exec("INSERT INTO POI VALUES (" + std::to_string(++rows) + ", 0, " + n.sql + ", 1, 1, 0, 0);");
            }
            raw.Exec("INSERT INTO POI VALUES (" + std::to_string(++rows) + ", 0, '" + longName + "', 1, 1, 0, 0);");
            // fObjNo must cover the new rows, since rows beyond the count are not read.
            raw.Exec("UPDATE BW_KWNLib SET fObjNo=" + std::to_string(rows) + " WHERE fUserType=9;");
        }
        kwnDB_S db;
        ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
        int id = 1;
        for (const auto& n : names) {
            SCOPED_TRACE(n.sql);
            const char16_t* name = as<kwnPoiRec_S>(kwnGetObj(&db, kwnObjPOI, ++id))->fName;
            if (!n.name) {
                EXPECT_EQ(nullptr, name);
                continue;
            }
            ASSERT_NE(nullptr, name);
            EXPECT_EQ(n.name, vuUtf16ToUtf8(name));
            // A loaded text is pooled: interning the same characters returns the same pointer.
            EXPECT_EQ(name, kwnDBInternText(&db, vuUtf8ToUtf16(n.name).c_str())) << "pooled";
        }
        const char16_t* name = as<kwnPoiRec_S>(kwnGetObj(&db, kwnObjPOI, ++id))->fName;
        EXPECT_EQ(longName, vuUtf16ToUtf8(name));
        // The fixture's own row, written without any test case, loads as well in every encoding.
        EXPECT_EQ(u"Pier", std::u16string(as<kwnPoiRec_S>(kwnGetObj(&db, kwnObjPOI, 1))->fName));
    }
}

// Files the engine must refuse, each made from a good file by one change; the file's bytes
// must not change.
TEST_F(kwnDBTest, BrokenFilesAreRefusedAndLeftAsTheyWere) {
    const struct {
        const char* change;
        const char* why;
    } cases[] = {
        {"UPDATE BW_KWNLib SET fDBType=5 WHERE fUserType=0", "version 5 is older than any that can be read"},
        {"UPDATE BW_KWNLib SET fDBType=-1 WHERE fUserType=0", "a negative version"},
        {"DELETE FROM BW_KWNLib", "no version row"},
        {"UPDATE BW_KWNLib SET fTypeName='Maps' WHERE fUserType=12", "a summary row names another table"},
        {"UPDATE BW_KWNLib SET fDBType=8 WHERE fUserType=9", "a summary row gives another kind"},
        {"DELETE FROM BW_KWNLib WHERE fUserType=15", "a summary row is missing"},
        {"UPDATE BW_KWNLib SET fObjNo=3 WHERE fUserType=9; DELETE FROM POI WHERE fID=3; "
         "INSERT INTO POI (fID, fZero) VALUES (4, 0)", "rows 1, 2, 4 for a count of 3"},
        {"UPDATE BW_KWNLib SET fObjNo=5 WHERE fUserType=9", "fewer rows than the count"},
        {"UPDATE BW_KWNLib SET fObjNo=2147483647 WHERE fUserType=7", "a count no file of this size can hold"},
        {"UPDATE BW_KWNLib SET fObjNo=-2 WHERE fUserType=9", "a negative count"},
        {"UPDATE BW_KWNLib SET fObjFreeNo=-1 WHERE fUserType=9", "a negative freed count"},
        {"UPDATE POI SET fID=0 WHERE fID=1", "an id of 0"},
    };
    // Each case starts from a new file with three POIs and makes exactly one change to it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove(file_);
        {
            kwnDB_S db;
            ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
            for (int i = 0; i < 3; ++i) ASSERT_NE(nullptr, Create<kwnPoiRec_S>(db, kwnObjPOI, [](kwnPoiRec_S*) {}));
        }
        {
            rawDB_C raw(file_);
            // The change may hold several statements joined by ";", as the gap case does.
            raw.Exec(c.change);
        }
        const std::string before = fileBytes(file_);
        kwnDB_S db;
        EXPECT_FALSE(kwnOpenDB(&db, path_.c_str()));
        // A refused file leaves the handle in state 2 with no schema, pool or slot.
        EXPECT_EQ(2, db.state);
        EXPECT_EQ(nullptr, db.schema);
        EXPECT_EQ(nullptr, db.pool);
        EXPECT_EQ(0, db.slot);
        EXPECT_EQ(before, fileBytes(file_));
        // Closing the failed handle brings it back to state 0.
        kwnCloseDB(&db);
        EXPECT_EQ(0, db.state);
    }
}

// Tables whose columns, read by position as the engine reads them, are not the format's are
// refused at open with a text that names the table and the missing column; the file is not
// changed, an upgrade that ran before the check included. Columns a newer version appends, and
// names that differ only in case (SQLite takes them as the same), are accepted.
TEST_F(kwnDBTest, TablesWithoutTheFormatsColumnsAreRefusedByName) {
    const struct {
        int version;         // 11: a file made by the engine; 9 or 10: an old file to upgrade
        const char* change;  // SQL that damages the schema
        const char* named;   // "table column" the text must name; null: the file opens
        const char* why;
    } cases[] = {
        {11, "ALTER TABLE POI RENAME COLUMN fTypeID TO fTypID", "POI fTypeID", "a renamed column"},
        {11, "ALTER TABLE Map DROP COLUMN fMapRBLati", "Map fMapRBLati", "the last column is missing"},
        {11, "ALTER TABLE BW_KWNLib RENAME COLUMN fObjNo TO fObjNum", "BW_KWNLib fObjNo", "a column of the summary"},
        {11,
         "DROP TABLE Val; CREATE TABLE Val (fID INT PRIMARY KEY, fZero INT, fStartID INT, fStartType INT, "
         "fEndType INT, fEndID INT, fValue TEXT)",
         "Val fStartType", "two columns swapped"},
        {11, "DROP TABLE PropText", "PropText", "a missing table"},
        {10, "ALTER TABLE POI RENAME COLUMN fTypeID TO fTypID", "POI fTypeID", "found after an upgrade ran"},
        {11, "ALTER TABLE POI RENAME COLUMN fTypeID TO FTYPEID", nullptr, "the same name in capitals"},
        {11, "ALTER TABLE CP ADD fExtra INT", nullptr, "a column appended by a newer version"},
    };
    // Each case starts from a new file; version 11 means the engine makes the file, 9 and 10 mean
    // writeOldFile does.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove(file_);
        if (c.version == 11) {
            kwnDB_S db;
            ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
        } else {
            writeOldFile(file_, c.version, c.version);
        }
        {
            rawDB_C raw(file_);
            raw.Exec(c.change);
        }
        const std::string before = fileBytes(file_);
        kwnDB_S db;
        const bool opened = kwnOpenDB(&db, path_.c_str());
        // A null named means the change is one the engine must accept.
        if (!c.named) {
            EXPECT_TRUE(opened) << u8(db.lastError.c_str());
            continue;
        }
        EXPECT_FALSE(opened);
        const std::string text = u8(db.lastError.c_str());
        const std::string named = c.named;
        // A named without a blank names only a table, as a missing table has no column to name.
        const size_t blank = named.find(' ');
        EXPECT_NE(std::string::npos, text.find("table " + named.substr(0, blank))) << text;
        if (blank != std::string::npos) {
            EXPECT_NE(std::string::npos, text.find("column " + named.substr(blank + 1))) << text;
        }
        EXPECT_EQ(before, fileBytes(file_));
        // No journal left behind: a refusal that follows an upgrade has rolled the upgrade back.
        EXPECT_FALSE(std::filesystem::exists(file_ + "-journal"));
    }
}

TEST_F(kwnDBTest, RowsBeyondTheCountAreNotRead) {
    {
        kwnDB_S db;
        ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
        for (int i = 0; i < 5; ++i) ASSERT_NE(nullptr, Create<kwnPoiRec_S>(db, kwnObjPOI, [](kwnPoiRec_S*) {}));
    }
    {
        rawDB_C raw(file_);
        // Five rows exist, but the count now says three, so rows 4 and 5 are outside the table.
        raw.Exec("UPDATE BW_KWNLib SET fObjNo=3 WHERE fUserType=9");
        // 0x1FF is 511; the pixels 12.9 and -7.9 must load as 12 and -7.
        raw.Exec("UPDATE POI SET fTypeID=0x1FF, fLongitude=12.9, fLatitude=-7.9 WHERE fID=2");
        // Values far beyond 32 bits must clamp to the int32 limits 2147483647 and -2147483648.
        raw.Exec("UPDATE POI SET fLongitude=1e300, fLatitude=-1e300 WHERE fID=3");
        raw.Exec("UPDATE TagD SET fObjType=0 WHERE 0");
    }
    kwnDB_S db;
    ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    // highestId comes from the summary's count, not from the rows the table holds.
    EXPECT_EQ(3, kwnGetTable(db.schema, kwnObjPOI)->highestId);
    // Row 4 is still in the file but lies above the count, so it is not loaded.
    EXPECT_EQ(nullptr, kwnGetObj(&db, kwnObjPOI, 4));
    EXPECT_EQ("2:<none>,511,0,12,-7,0.000000,0.000000", describe(kwnGetObj(&db, kwnObjPOI, 2)))
        << "pixels are truncated toward zero";
    EXPECT_EQ("3:<none>,0,0,2147483647,-2147483648,0.000000,0.000000", describe(kwnGetObj(&db, kwnObjPOI, 3)))
        << "pixels out of range are bounded";

    // The rows that were never counted do not block the table: the next new object takes id 4
    // over the stale row, and the file then opens with rows 1 to 4.
    kwnPoiRec_S* four = Create<kwnPoiRec_S>(db, kwnObjPOI, [&](kwnPoiRec_S* p) { p->fName = kwnDBInternText(&db, u"four"); });
    ASSERT_NE(nullptr, four) << "a table with rows beyond its count still takes new objects";
    EXPECT_EQ(4, four->id);
    kwnCloseDB(&db);
    {
        rawDB_C raw(file_);
        EXPECT_EQ("4|0|four", raw.One("SELECT fID, fZero, fName FROM POI WHERE fID=4"));
        // Row 4 now holds the new object, and the count is 4 with no freed ids.
        EXPECT_EQ("4|0", raw.One("SELECT fObjNo, fObjFreeNo FROM BW_KWNLib WHERE fUserType=9"));
    }
    ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    EXPECT_EQ("4:four,0,0,0,0,0.000000,0.000000", describe(kwnGetObj(&db, kwnObjPOI, 4)));
}

namespace {

// Makes every statement whose SQL starts with prefix fail.
kwnStatementFault_F failing(std::u16string prefix) {
    // The prefix is captured by value, so the fault keeps working after the caller's string is
    // gone. The text "(none)" begins no statement and so matches nothing.
    return [prefix](std::u16string_view sql) { return sql.substr(0, prefix.size()) == prefix; };
}

}  // namespace

TEST_F(kwnDBTest, AFailedInsertLeavesAFileThatOpens) {
    const struct {
        const char16_t* failing;
        const char* why;
    } cases[] = {
        {u"INSERT INTO POI", "the row's INSERT fails"},
        {u"UPDATE BW_KWNLib", "the counters written with the row fail: the row goes too"},
        {u"END", "the commit fails"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove(file_);
        {
            kwnDB_S db;
            ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
            // A first POI, id 1, written before any fault is set.
            ASSERT_NE(nullptr, Create<kwnPoiRec_S>(db, kwnObjPOI, [](kwnPoiRec_S*) {}));
            {
                // The fault lasts only for this block; the Create inside it asks for id 2.
                kwnScopedStatementFault_C fault(failing(c.failing));
                EXPECT_EQ(nullptr, Create<kwnPoiRec_S>(db, kwnObjPOI, [](kwnPoiRec_S*) {}));
            }
            EXPECT_EQ(1, kwnGetTable(db.schema, kwnObjPOI)->highestId) << "the id was taken back";
            kwnPoiRec_S* next = Create<kwnPoiRec_S>(db, kwnObjPOI, [&](kwnPoiRec_S* p) { p->fName = kwnDBInternText(&db, u"ok"); });
            ASSERT_NE(nullptr, next);
            EXPECT_EQ(2, next->id);
            // The failure of a record that is not written again at all leaves the file whole too.
            kwnScopedStatementFault_C fault(failing(c.failing));
            bool reused = true;
            kwnRec_S* lost = kwnNewRec(&db, kwnObjPOI, &reused);
            ASSERT_NE(nullptr, lost);
            // No id has been freed, so the new record takes a fresh id.
            EXPECT_FALSE(reused);
            EXPECT_FALSE(kwnDBInsertObj(&db, lost));
        }
        kwnDB_S db;
        ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
        // Only the counters written with a successful row reach the file, so the lost id 3 is not
        // counted.
        EXPECT_EQ(2, kwnGetTable(db.schema, kwnObjPOI)->highestId);
        rawDB_C raw(file_);
        // Two rows, ids 1 and 2, and counters that match them in every case.
        EXPECT_EQ("2|2", raw.One("SELECT COUNT(*), MAX(fID) FROM POI"));
        EXPECT_EQ("2|0", raw.One("SELECT fObjNo, fObjFreeNo FROM BW_KWNLib WHERE fUserType=9"));
    }
}

TEST_F(kwnDBTest, AFailedWriteOfAReusedIdPutsItBack) {
    kwnDB_S db;
    ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    for (int i = 0; i < 3; ++i) ASSERT_NE(nullptr, Create<kwnPoiRec_S>(db, kwnObjPOI, [](kwnPoiRec_S*) {}));
    // Frees id 2, so the next Create reuses it through UPDATE POI, which the fault breaks.
    ASSERT_TRUE(kwnDeleteObj(&db, kwnGetObj(&db, kwnObjPOI, 2), false));
    {
        kwnScopedStatementFault_C fault(failing(u"UPDATE POI"));
        EXPECT_EQ(nullptr, Create<kwnPoiRec_S>(db, kwnObjPOI, [](kwnPoiRec_S*) {}));
    }
    // The failed reuse is undone: one id is still counted as freed, and record 2 is still marked
    // deleted.
    EXPECT_EQ(1, kwnGetTable(db.schema, kwnObjPOI)->freedCount);
    EXPECT_EQ(1, kwnGetObj(&db, kwnObjPOI, 2)->deleted);
    kwnPoiRec_S* again = Create<kwnPoiRec_S>(db, kwnObjPOI, [](kwnPoiRec_S*) {});
    ASSERT_NE(nullptr, again);
    // The id that failed is handed out again on the next try.
    EXPECT_EQ(2, again->id);
}

// A delete marks the row and writes its counters together: when the counters fail, the row
// in the file is not marked either.
TEST_F(kwnDBTest, AFailedDeleteLeavesRowAndCountersAsTheyWere) {
    {
        kwnDB_S db;
        ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
        for (int i = 0; i < 2; ++i) ASSERT_NE(nullptr, Create<kwnPoiRec_S>(db, kwnObjPOI, [](kwnPoiRec_S*) {}));
        // The counters of the delete fail, and the row's mark was written together with them.
        kwnScopedStatementFault_C fault(failing(u"UPDATE BW_KWNLib"));
        EXPECT_FALSE(kwnDeleteObj(&db, kwnGetObj(&db, kwnObjPOI, 2), false));
        kwnCloseDB(&db);
    }
    rawDB_C raw(file_);
    // The row is not marked in the file (fZero is 0), and the counters still read two objects with
    // none freed.
    EXPECT_EQ("0", raw.One("SELECT fZero FROM POI WHERE fID=2"));
    EXPECT_EQ("2|0", raw.One("SELECT fObjNo, fObjFreeNo FROM BW_KWNLib WHERE fUserType=9"));
}

TEST_F(kwnDBTest, AnUpdateThatChangesNoRowFails) {
    kwnDB_S db;
    ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    kwnPoiRec_S* p = Create<kwnPoiRec_S>(db, kwnObjPOI, [](kwnPoiRec_S*) {});
    ASSERT_NE(nullptr, p);
    {
        rawDB_C raw(file_);
        // Removes the row behind the engine's back, so the UPDATE below matches no row.
        raw.Exec("DELETE FROM POI");
    }
    p->fTypeID = 4;
    EXPECT_FALSE(kwnDBSaveRec(&db, p));
    // The id is already counted as written, so an INSERT of it is refused as well.
    EXPECT_FALSE(kwnDBInsertObj(&db, p)) << "the id already counts as written";
}

TEST_F(kwnDBTest, AFailedUpgradeLeavesTheFileUnchanged) {
    const struct {
        int version;
        const char16_t* failing;
        const char* why;
    } cases[] = {
        {10, u"ALTER TABLE Map ADD fMapRBLati", "the last column of version 11"},
        {10, u"ALTER TABLE CP ADD fName", "the first column of version 11"},
        {9, u"ALTER TABLE CP ADD fName", "version 9: the second upgrade fails after the first ran"},
        {9, u"INSERT INTO BW_KWNLib", "version 9: the property tables' summary rows"},
        {9, u"CREATE TABLE PropText", "version 9: a property table"},
        {9, u"UPDATE BW_KWNLib SET fDBType=11", "version 9: the version row of the second upgrade"},
    };
    // Each case writes a new old-version file and records its bytes before the failed open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove(file_);
        writeOldFile(file_, c.version, c.version);
        const std::string before = fileBytes(file_);
        {
            // The fault covers only this failed open, so the open after the block runs without it.
            kwnScopedStatementFault_C fault(failing(c.failing));
            kwnDB_S db;
            EXPECT_FALSE(kwnOpenDB(&db, path_.c_str()));
            EXPECT_EQ(2, db.state);
        }
        // A failed upgrade rolls back every step already taken, even the whole first upgrade of a
        // version-9 file.
        EXPECT_EQ(before, fileBytes(file_));
        EXPECT_FALSE(std::filesystem::exists(file_ + "-journal"));
        kwnDB_S db;
        // Without the fault, the same file upgrades on this open.
        EXPECT_TRUE(kwnOpenDB(&db, path_.c_str())) << "the file still upgrades later";
    }
    // A version-9 file whose summary does not hold the 13 rows it should gets no property
    // rows at type ids 13 to 15, so the check after the upgrade fails; the upgrade goes back.
    std::filesystem::remove(file_);
    writeOldFile(file_, 9, 9);
    {
        rawDB_C raw(file_);
        // A summary row with user type 99 gives the version-9 file 14 summary rows instead of its
        // 13.
        raw.Exec("INSERT INTO BW_KWNLib VALUES(99, 1, 0, 0, 'Extra');");
    }
    const std::string before = fileBytes(file_);
    kwnDB_S db;
    EXPECT_FALSE(kwnOpenDB(&db, path_.c_str()));
    EXPECT_EQ(before, fileBytes(file_));
}

TEST_F(kwnDBTest, AFailedCreationRemovesTheHalfMadeFile) {
    const struct {
        const char16_t* failing;
        const char* message;
    } cases[] = {
        {u"INSERT INTO BW_KWNLib", "insert data to summary table failed."},
        {u"CREATE TABLE BW_KWNLib", "insert data to summary table failed."},
        {u"CREATE TABLE Map", "Cannot create table Map in \""},
    };
    // Every case uses the same path; a case passes only if the failed creation leaves neither the
    // file nor its journal behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        kwnScopedStatementFault_C fault(failing(c.failing));
        kwnDB_S db;
        EXPECT_FALSE(kwnOpenDB(&db, path_.c_str()));
        EXPECT_EQ(2, db.state);
        // rfind at position 0 returns 0 only when the text starts with the message.
        EXPECT_EQ(0u, vuUtf16ToUtf8(db.lastError).rfind(c.message, 0)) << vuUtf16ToUtf8(db.lastError);
        EXPECT_FALSE(std::filesystem::exists(file_));
        EXPECT_FALSE(std::filesystem::exists(file_ + "-journal"));
    }
}

TEST_F(kwnDBTest, CounterFailuresSetTheirTexts) {
    kwnDB_S db;
    ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    ASSERT_NE(nullptr, Create<kwnPoiRec_S>(db, kwnObjPOI, [](kwnPoiRec_S*) {}));
    kwnScopedStatementFault_C fault(failing(u"UPDATE BW_KWNLib"));
    EXPECT_FALSE(kwnDeleteObj(&db, kwnGetObj(&db, kwnObjPOI, 1), false));
    // The text names the table whose counters failed.
    EXPECT_EQ("update row data(POI) to summary table failed.", vuUtf16ToUtf8(db.lastError));
    EXPECT_EQ(1, kwnGetObj(&db, kwnObjPOI, 1)->deleted) << "memory keeps the delete";
    // The fault is still active, so the flush of all counters fails too, with its own text.
    EXPECT_FALSE(kwnDBFlushCounters(&db));
    EXPECT_EQ("update data to summary table failed.", vuUtf16ToUtf8(db.lastError));
}

// A failure leaves its text, and the next operation that succeeds leaves none: an old
// failure's text never passes for a later one's.
TEST_F(kwnDBTest, AFailureTextLastsUntilTheNextOperation) {
    using op_F = std::function<bool(kwnDB_S&)>;
    const op_F savePoi = [](kwnDB_S& db) { return kwnDBSaveRec(&db, kwnGetObj(&db, kwnObjPOI, 1)); };
    // Needs a fresh id, so that the new row goes through INSERT: with three POIs written this is
    // id 4.
    const op_F insertPoi = [](kwnDB_S& db) {
        bool reused = true;
        kwnRec_S* rec = kwnNewRec(&db, kwnObjPOI, &reused);
        return rec && !reused && kwnDBInsertObj(&db, rec);
    };
    const op_F deletePoi = [](kwnDB_S& db) { return kwnDeleteObj(&db, kwnGetObj(&db, kwnObjPOI, 2), false); };
    const op_F flush = [](kwnDB_S& db) { return kwnDBFlushCounters(&db); };
    // Wraps a save of POI 1 in kwnChange_C, so BEGIN, the row's UPDATE and END are separate
    // statements that a fault can hit.
    const op_F change = [savePoi](kwnDB_S& db) {
        kwnChange_C c(&db);
        return c.Begin() && savePoi(db) && c.Commit();
    };
    const struct {
        const char* what;
        const char16_t* failing;  // statements that fail during op
        op_F op;
        op_F next;
        const char* text;  // how the failure's text starts
    } cases[] = {
        {"the row's UPDATE", u"UPDATE POI", savePoi, savePoi, "Cannot write row 1 of table POI"},
        {"a new row's INSERT", u"INSERT INTO POI", insertPoi, savePoi, "Cannot insert row 4 of table POI"},
        {"the counters of a delete", u"UPDATE BW_KWNLib", deletePoi, savePoi, "update row data(POI)"},
        {"the counters of a new row", u"UPDATE BW_KWNLib", insertPoi, flush, "update row data(POI)"},
        {"the counters at a save", u"UPDATE BW_KWNLib", flush, change, "update data to summary"},
        {"a change's start", u"BEGIN", change, savePoi, "Cannot start a change"},
        {"a change's write", u"UPDATE POI", change, flush, "Cannot write row 1 of table POI"},
        {"a change's commit", u"END", change, change, "Cannot commit a change"},
        {"deleting a deleted record", u"(none)", deletePoi, savePoi, "Cannot delete the deleted row 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file_);
        kwnDB_S db;
        ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
        for (int i = 0; i < 3; ++i) ASSERT_NE(nullptr, Create<kwnPoiRec_S>(db, kwnObjPOI, [](kwnPoiRec_S*) {}));
        // For this case POI 2 is deleted beforehand, so the op deletes an already deleted record;
        // "(none)" makes no statement fail.
        if (std::u16string_view(c.failing) == u"(none)") {
            ASSERT_TRUE(deletePoi(db));
        }
        {
            kwnScopedStatementFault_C fault(failing(c.failing));
            EXPECT_FALSE(c.op(db));
        }
        // The failure must leave a text that begins with the expected words.
        EXPECT_EQ(0u, vuUtf16ToUtf8(db.lastError).rfind(c.text, 0)) << vuUtf16ToUtf8(db.lastError);
        EXPECT_TRUE(c.next(db));
        // The following successful operation must clear the old text.
        EXPECT_EQ("", vuUtf16ToUtf8(db.lastError));
    }
    // A closed database says so, and its next open starts without that text.
    kwnDB_S db;
    // A handle that was never opened fails the flush and gives a reason.
    EXPECT_FALSE(kwnDBFlushCounters(&db));
    EXPECT_FALSE(db.lastError.empty());
    ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    // A successful open starts with an empty text.
    EXPECT_EQ("", vuUtf16ToUtf8(db.lastError));
}

TEST_F(kwnDBTest, RegistryHandsOutSlotsOneTo253AndAFullOneFailsTheOpen) {
    kwnDB_S a, b;
    ASSERT_TRUE(kwnOpenDB(&a, path_.c_str()));
    ASSERT_TRUE(kwnOpenDB(&b, Path16("other.poi").c_str()));
    EXPECT_NE(a.slot, b.slot);
    kwnPoiRec_S* inB = Create<kwnPoiRec_S>(b, kwnObjPOI, [](kwnPoiRec_S*) {});
    ASSERT_NE(nullptr, inB);
    // kwnRecDB goes from the record's slot back to the database object that holds it.
    EXPECT_EQ(&b, kwnRecDB(inB)) << "a record finds its own database by its slot";

    // a and b already hold two slots, so registration stops with 0 before all these dummies get
    // one.
    std::vector<kwnDB_S> dummies(kwnDBRegistry_S::maxSlot);
    std::vector<uint8_t> slots;
    for (kwnDB_S& d : dummies) {
        const uint8_t s = kwnDBRegister(&d);
        if (s == 0) break;
        slots.push_back(s);
    }
    kwnDBRegistry_S* reg = kwnGetDBRegistry();
    ASSERT_NE(nullptr, reg);
    // Every slot is now taken, by a, b and the dummies.
    EXPECT_EQ(kwnDBRegistry_S::maxSlot, reg->count);
    for (uint8_t s : slots) EXPECT_LE(s, kwnDBRegistry_S::maxSlot);
    kwnDB_S c;
    // The open fails before any file is made, since no slot is free.
    EXPECT_FALSE(kwnOpenDB(&c, Path16("third.poi").c_str()));
    EXPECT_EQ(2, c.state);
    EXPECT_FALSE(std::filesystem::exists(PathOf("third.poi")));

    kwnDBUnregister(slots[5]);
    EXPECT_TRUE(kwnOpenDB(&c, Path16("third.poi").c_str()));
    // The freed slot is the one handed out next.
    EXPECT_EQ(slots[5], c.slot) << "a freed slot is handed out again";
    kwnCloseDB(&c);
    for (uint8_t s : slots) kwnDBUnregister(s);
    const uint8_t slotB = b.slot;
    kwnCloseDB(&b);
    EXPECT_EQ(nullptr, kwnDBFromSlot(slotB)) << "closing empties the slot";
    // Only a is still registered, as b and all the dummies are gone.
    EXPECT_EQ(1, reg->count);
}

TEST_F(kwnDBTest, MoreThan5120IdsReuseExactlyTheFreedRecords) {
    {
        kwnDB_S db;
        ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    }
    {
        rawDB_C raw(file_);
        raw.Exec("BEGIN;");
        // Rows 1 to 5200, where 1, 10 and 5121 are flagged deleted with a NULL value; the columns
        // are fStartType 9, fStartID = id, fEndType 4 and fEndID 1, and the rest hold "v" followed
        // by the id.
        raw.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5200) "
                 "INSERT INTO Val SELECT i, i IN (1, 10, 5121), 9, i, 4, 1, CASE WHEN i IN (1, 10, 5121) "
                 "THEN NULL ELSE 'v' || i END FROM n;");
        // The count and freed count are set by hand to match the rows just written.
        raw.Exec("UPDATE BW_KWNLib SET fObjNo=5200, fObjFreeNo=3 WHERE fUserType=7;");
        raw.Exec("END;");
    }
    kwnDB_S db;
    ASSERT_TRUE(kwnOpenDB(&db, path_.c_str()));
    // Row 5200 lies past the first 5120 ids and loads with all of its fields.
    EXPECT_EQ("5200:9,5200,4,1,v5200", describe(kwnGetObj(&db, kwnObjVal, 5200)));
    EXPECT_EQ("1 deleted:9,1,4,1,<none>", describe(kwnGetObj(&db, kwnObjVal, 1)));
    EXPECT_EQ("5121 deleted:9,5121,4,1,<none>", describe(kwnGetObj(&db, kwnObjVal, 5121)));
    std::vector<int32_t> ids;
    for (int i = 0; i < 4; ++i) {
        kwnValueRec_S* v = Create<kwnValueRec_S>(db, kwnObjVal, [&](kwnValueRec_S* r) {
            // kwnNewRec has already set the id, so the value records which id was handed out.
            r->fValue = kwnDBInternText(&db, vuUtf8ToUtf16("new" + std::to_string(r->id)).c_str());
        });
        ASSERT_NE(nullptr, v);
        ids.push_back(v->id);
        // A lookup by the new id returns the very record that was just created.
        EXPECT_EQ(v, as<kwnValueRec_S>(kwnGetObj(&db, kwnObjVal, v->id)));
    }
    // The three freed ids come back highest first (5121, 10, 1), and only then does a new id,
    // 5201, follow.
    EXPECT_EQ((std::vector<int32_t>{5121, 10, 1, 5201}), ids);
    kwnCloseDB(&db);
    rawDB_C raw(file_);
    EXPECT_EQ("1|new1,10|new10,5121|new5121,5201|new5201",
              raw.One("SELECT group_concat(fID || '|' || fValue, ',') FROM Val WHERE fValue LIKE 'new%'"));
    // 5201 rows with no deleted flag left, so all three reuses wrote over their old rows.
    EXPECT_EQ("5201|0", raw.One("SELECT COUNT(*), SUM(fZero) FROM Val"));
}
