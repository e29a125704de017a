/*
 * Tests kwnSQLite_S, the wrapper around one SQLite connection and its single current statement.
 * The state field reads 0 when closed, 1 when open and 2 after a failed open. The phase field
 * reads 0 with no statement, 1 when prepared, 2 after a step and 3 after finalize, and Prepare,
 * Bind and Column calls are accepted or refused by phase. The tests also fix how texts are bound
 * and read: null against empty, copied against pooled, and exact storage of texts that begin with
 * a byte-order-mark character. The last fixture repeats that round trip through every text column
 * of the project database and through the POI search.
 */
#include "base/projectdb/kwnSQLite.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnSearch.h"
#include "base/vusys/vuStrPool.h"
#include "tests/base/projectdb/dbTestFiles.h"
#include "tests/base/projectdb/kwnPrjTestUtil.h"
#include "tests/support/u8.h"

using kwnSQLite = dbScratch_C;

// isNew is true only when Open had to create the file. Close resets state to 0 and clears path.
TEST_F(kwnSQLite, MissingFileIsNewAndCreatedThenExisting) {
    const std::u16string path = Path16("a.poi");
    {
        kwnSQLite_S s;
        bool isNew = false;
        ASSERT_TRUE(s.Open(path.c_str(), &isNew));
        EXPECT_TRUE(isNew);
        EXPECT_EQ(1, s.state);
        EXPECT_TRUE(s.Exec(u"CREATE TABLE T (a INT);"));
        EXPECT_TRUE(s.Close());
        EXPECT_EQ(0, s.state);
        EXPECT_EQ(nullptr, s.path);
    }
    EXPECT_TRUE(std::filesystem::exists(PathOf("a.poi")));
    kwnSQLite_S s;
    bool isNew = true;
    ASSERT_TRUE(s.Open(path.c_str(), &isNew));
    EXPECT_FALSE(isNew);
    // Opening again closes the first connection before the second.
    ASSERT_TRUE(s.Open(path.c_str(), &isNew));
    EXPECT_FALSE(isNew);
    EXPECT_TRUE(s.Exec(u"INSERT INTO T VALUES (1);"));
}

// The missing folder makes Open fail with state 2. Prepare is refused in that state, yet Close
// still succeeds and returns state to 0.
TEST_F(kwnSQLite, OpenFailureLeavesStateTwo) {
    const std::u16string path = Path16("no-such-folder/a.poi");
    kwnSQLite_S s;
    bool isNew = false;
    EXPECT_FALSE(s.Open(path.c_str(), &isNew));
    EXPECT_EQ(2, s.state);
    EXPECT_FALSE(s.Prepare(u"SELECT 1;"));
    EXPECT_TRUE(s.Close());
    EXPECT_EQ(0, s.state);
}

// Columns are numbered from 1, and an index out of range, or a read with no current row, gives 0
// or null. A prepared statement that has not run blocks a new Prepare. One that has stepped is
// finalized by the next Prepare.
TEST_F(kwnSQLite, PhaseRules) {
    const std::u16string path = Path16("p.poi");
    kwnSQLite_S s;
    ASSERT_TRUE(s.Open(path.c_str(), nullptr));
    ASSERT_TRUE(s.Exec(u"CREATE TABLE T (a INT, b TEXT);"));

    ASSERT_TRUE(s.Prepare(u"INSERT INTO T VALUES (?, ?);"));
    EXPECT_EQ(1, s.phase);
    EXPECT_EQ(0, s.ColumnInt(1)) << "no column before a step";
    EXPECT_FALSE(s.Prepare(u"SELECT 1;")) << "a prepared statement that never ran is kept";
    EXPECT_EQ(1, s.phase);
    EXPECT_TRUE(s.BindInt(1, 7));
    EXPECT_TRUE(s.BindText(2, u"seven"));
    bool hasRow = true;
    ASSERT_TRUE(s.Step(&hasRow)) << "the first statement is still the one in place";
    EXPECT_FALSE(hasRow);
    EXPECT_EQ(2, s.phase);
    // Binding is only accepted in phase 1, before the first step.
    EXPECT_FALSE(s.BindInt(1, 8)) << "binding after a step is refused";
    EXPECT_TRUE(s.Finalize());
    EXPECT_EQ(3, s.phase);
    EXPECT_FALSE(s.Finalize()) << "nothing left to finalize";

    ASSERT_TRUE(s.Prepare(u"SELECT a, b FROM T;"));
    ASSERT_TRUE(s.Step(&hasRow));
    ASSERT_TRUE(hasRow);
    EXPECT_EQ(7, s.ColumnInt(1));
    EXPECT_EQ(std::u16string(u"seven"), s.ColumnText(2));
    EXPECT_EQ(0, s.ColumnInt(3)) << "outside the row";
    EXPECT_EQ(0.0, s.ColumnDouble(0));
    EXPECT_EQ(nullptr, s.ColumnText(3));
    ASSERT_TRUE(s.Step(&hasRow));
    EXPECT_FALSE(hasRow);
    EXPECT_EQ(0, s.ColumnInt(1)) << "after the last row the columns read as 0";
    EXPECT_EQ(nullptr, s.ColumnText(2));
    // Preparing while stepping finalizes the old statement first.
    EXPECT_TRUE(s.Prepare(u"SELECT COUNT(*) FROM T;"));
    ASSERT_TRUE(s.Step(&hasRow));
    EXPECT_EQ(1, s.ColumnInt(1));

    // A failed prepare leaves phase 0; the next prepare works.
    s.Finalize();
    // A failed Prepare returns the phase to 0, from which Prepare is allowed again.
    EXPECT_FALSE(s.Prepare(u"SELEC nonsense"));
    EXPECT_EQ(0, s.phase);
    EXPECT_TRUE(s.Prepare(u"SELECT 1;"));
    s.Finalize();
}

// BindText with null returns false and leaves the parameter SQL NULL. The empty text is stored as
// a text of length 0. The third expectation is the UTF-8 form of the same characters, surrogate
// pair included.
TEST_F(kwnSQLite, NullTextStaysNullEmptyTextIsEmpty) {
    kwnSQLite_S s;
    ASSERT_TRUE(s.Open(Path16("t.poi").c_str(), nullptr));
    ASSERT_TRUE(s.Exec(u"CREATE TABLE T (n INT, t TEXT);"));
    const struct {
        int n;
        const char16_t* text;
        const char* type;
    } cases[] = {{3, u"\U0001F600 \u00e9", "text"}, {1, nullptr, "null"}, {2, u"", "text"}};
    // The same statement text runs three times: a text bound in an earlier run must not stay
    // behind for the run that binds none.
    for (const auto& c : cases) {
        ASSERT_TRUE(s.Prepare(u"INSERT INTO T VALUES (?, ?);"));
        s.BindInt(1, c.n);
        EXPECT_EQ(c.text != nullptr, s.BindText(2, c.text));
        ASSERT_TRUE(s.Step(nullptr));
        s.Finalize();
    }
    s.Close();
    rawDB_C raw(PathOf("t.poi"));
    EXPECT_EQ("1|null", raw.One("SELECT n, typeof(t) FROM T WHERE n=1"));
    EXPECT_EQ("2|text|0", raw.One("SELECT n, typeof(t), length(t) FROM T WHERE n=2"));
    EXPECT_EQ("3|\xF0\x9F\x98\x80 \xC3\xA9", raw.One("SELECT n, t FROM T WHERE n=3"));
}

// A text outside the pool is copied when it is bound. Overwriting its buffer before Step therefore
// leaves the stored value unchanged. A pooled text is bound without a copy.
TEST_F(kwnSQLite, TextsNotPooledAreCopiedPooledOnesAreNot) {
    vuStrPool_C pool(1024);
    kwnSQLite_S s;
    s.pool = &pool;
    ASSERT_TRUE(s.Open(Path16("c.poi").c_str(), nullptr));
    ASSERT_TRUE(s.Exec(u"CREATE TABLE T (a TEXT, b TEXT);"));
    std::u16string scratch = u"original";
    const char16_t* pooled = pool.Intern(u"pooled");
    ASSERT_TRUE(s.Prepare(u"INSERT INTO T VALUES (?, ?);"));
    s.BindText(1, scratch.c_str());
    s.BindText(2, pooled);
    scratch.assign(u"CHANGED!");  // same length: the buffer is overwritten in place
    ASSERT_TRUE(s.Step(nullptr));
    s.Finalize();
    s.Close();
    rawDB_C raw(PathOf("c.poi"));
    EXPECT_EQ("original|pooled", raw.One("SELECT a, b FROM T"));
}

// Closing while a row is current finalizes the statement and clears the statement pointer.
TEST_F(kwnSQLite, CloseWithOpenStatementFinalizesIt) {
    kwnSQLite_S s;
    ASSERT_TRUE(s.Open(Path16("x.poi").c_str(), nullptr));
    ASSERT_TRUE(s.Exec(u"CREATE TABLE T (a INT);"));
    ASSERT_TRUE(s.Exec(u"INSERT INTO T VALUES (1);"));
    ASSERT_TRUE(s.Prepare(u"SELECT a FROM T;"));
    bool hasRow = false;
    ASSERT_TRUE(s.Step(&hasRow));
    ASSERT_TRUE(hasRow);
    EXPECT_TRUE(s.Close());
    EXPECT_EQ(0, s.state);
    EXPECT_EQ(nullptr, s.statement);
}

// Failures of BEGIN, END and a faulted Step are not fatal: the connection keeps working. After the
// faulted Step the phase is 0 and row 2 is never written. ChangedRows reports the single row of
// the last INSERT.
TEST_F(kwnSQLite, TransactionsAndStepFailuresGoOn) {
    kwnSQLite_S s;
    ASSERT_TRUE(s.Open(Path16("tx.poi").c_str(), nullptr));
    ASSERT_TRUE(s.Exec(u"CREATE TABLE T (a INT);"));
    s.Transaction(true);
    EXPECT_TRUE(s.InTransaction());
    s.Transaction(true);  // a second BEGIN fails; the caller goes on
    EXPECT_TRUE(s.Exec(u"INSERT INTO T VALUES (1);"));
    s.Transaction(false);
    EXPECT_FALSE(s.InTransaction());
    s.Transaction(false);  // END without a transaction fails quietly

    {
        kwnScopedStatementFault_C fault([](std::u16string_view sql) { return sql.find(u"INSERT") == 0; });
        ASSERT_TRUE(s.Prepare(u"INSERT INTO T VALUES (2);"));
        EXPECT_FALSE(s.Step(nullptr));
        EXPECT_EQ(0, s.phase);
        EXPECT_TRUE(s.Exec(u"SELECT 1;"));
    }
    EXPECT_TRUE(s.Exec(u"INSERT INTO T VALUES (3);"));
    EXPECT_EQ(1, s.ChangedRows());
    s.Close();
    rawDB_C raw(PathOf("tx.poi"));
    EXPECT_EQ("1,3", raw.One("SELECT group_concat(a, ',') FROM T"));
}

namespace {

// Texts whose first character SQLite would take for a byte-order mark, with the bytes a
// UTF-16le file must hold for them.
struct markedText_S { std::u16string text; const char* hex; const char* why; };
// Each text comes with the hex of the bytes a UTF-16le file must hold for it.
const markedText_S markedTexts[] = {
    {u"\uFEFFAB", "FFFE41004200", "a first U+FEFF was dropped"},
    {u"\uFFFEAB", "FEFF41004200", "after a first U+FFFE the text was stored byte-swapped"},
    {u"\uFEFF", "FFFE", "the mark alone was stored as the empty text"},
    {u"\uFEFF\uFEFFx", "FFFEFFFE7800", "two marks"},
    {u"A\uFFFE", "4100FEFF", "inside a text it was always kept"},
};

}  // namespace

// Even rows hold the copied form of each text and odd rows the pooled form. Both must hold the
// exact bytes in the file and read back unchanged. Rows 100 and 101 are written directly as raw
// bytes and must read back with the leading mark character kept.
TEST_F(kwnSQLite, TextsAreStoredAndReadExactlyWhateverTheirFirstCharacter) {
    vuStrPool_C pool(1024);
    {
        kwnSQLite_S s;
        s.pool = &pool;
        ASSERT_TRUE(s.Open(Path16("m.poi").c_str(), nullptr));
        ASSERT_TRUE(s.Exec(u"CREATE TABLE T (n INT, t TEXT);"));
        int n = 0;
        for (const markedText_S& c : markedTexts) {
            for (const char16_t* text : {c.text.c_str(), pool.Intern(c.text)}) {  // copied and pooled
                ASSERT_TRUE(s.Prepare(u"INSERT INTO T VALUES (?, ?);"));
                s.BindInt(1, n++);
                s.BindText(2, text);
                ASSERT_TRUE(s.Step(nullptr));
                s.Finalize();
            }
        }
    }
    {
        rawDB_C raw(PathOf("m.poi"));
        EXPECT_EQ("UTF-16le", raw.One("PRAGMA encoding"));
        for (size_t i = 0; i < std::size(markedTexts); ++i) {
            SCOPED_TRACE(markedTexts[i].why);
            const std::string hex = markedTexts[i].hex;
            // The self-join puts the two rows of case i side by side. For example, i = 1 compares
            // rows 2 and 3.
            EXPECT_EQ(hex + "|" + hex, raw.One("SELECT hex(a.t), hex(b.t) FROM T a, T b WHERE a.n=" +
                                               std::to_string(2 * i) + " AND b.n=" + std::to_string(2 * i + 1)));
        }
        // As files written before hold them, and as any other writer may.
        ASSERT_TRUE(raw.Exec("INSERT INTO T VALUES (100, CAST(X'FFFE41004200' AS TEXT))"));
        ASSERT_TRUE(raw.Exec("INSERT INTO T VALUES (101, CAST(X'4100FEFF' AS TEXT))"));
    }
    kwnSQLite_S s;
    ASSERT_TRUE(s.Open(Path16("m.poi").c_str(), nullptr));
    auto read = [&](int n) {
        std::u16string text = u"<none>";
        if (s.Prepare(u"SELECT t FROM T WHERE n = ?;") && s.BindInt(1, n)) {
            bool hasRow = false;
            if (s.Step(&hasRow) && hasRow && s.ColumnText(1)) text = s.ColumnText(1);
        }
        s.Finalize();
        return text;
    };
    for (size_t i = 0; i < std::size(markedTexts); ++i) {
        SCOPED_TRACE(markedTexts[i].why);
        EXPECT_EQ(u8(markedTexts[i].text), u8(read(int(2 * i))));
        EXPECT_EQ(u8(markedTexts[i].text), u8(read(int(2 * i + 1))));
    }
    EXPECT_EQ(u8(u"\uFEFFAB"), u8(read(100)));
    EXPECT_EQ(u8(u"A\uFFFE"), u8(read(101)));
}

// Names, values, notes and file names all come back from the file as they were given, and the
// search finds a POI by the name it shows.
class kwnStoredTexts : public prjScratch_C {};

// For each marked text, a type, map, POI, field and value all carry it in every text column, and
// the value is annotated with it. After Reopen the records are fetched again by the ids saved
// before. Every text must come back exactly, and a search of the map by that text must find just
// this POI.
TEST_F(kwnStoredTexts, EveryTextColumnKeepsAFirstByteOrderMark) {
    for (const markedText_S& c : markedTexts) {
        SCOPED_TRACE(c.why);
        const char16_t* t = c.text.c_str();
        kwnTypeRec_S* type = kwnNewType(db(), nullptr, t, t);
        kwnMapRec_S* map = kwnNewMap(db(), t, t);
        kwnPoiRec_S* poi = kwnNewPoi(db(), t, type, map, {1, 2}, {10.0, 50.0});
        kwnFieldDefRec_S* field = kwnAddTypeField(db(), t, type, 1);
        kwnValueRec_S* value = kwnNewValue(db(), poi, field, t);
        ASSERT_TRUE(type && map && poi && field && value);
        EXPECT_TRUE(kwnSetObjAnnotation(value, t));
        const int32_t typeId = type->id, mapId = map->id, poiId = poi->id, fieldId = field->id, valueId = value->id;

        Reopen();
        type = Live<kwnTypeRec_S>(kwnObjTypeD, typeId);
        map = Live<kwnMapRec_S>(kwnObjMap, mapId);
        poi = Live<kwnPoiRec_S>(kwnObjPOI, poiId);
        field = Live<kwnFieldDefRec_S>(kwnObjValD, fieldId);
        value = Live<kwnValueRec_S>(kwnObjVal, valueId);
        ASSERT_TRUE(type && map && poi && field && value);
        EXPECT_EQ(u8(t), u8(type->fName));
        EXPECT_EQ(u8(t), u8(type->fIcon));
        EXPECT_EQ(u8(t), u8(map->fName));
        EXPECT_EQ(u8(t), u8(map->fFile));
        EXPECT_EQ(u8(t), u8(poi->fName));
        EXPECT_EQ(u8(t), u8(field->fName));
        EXPECT_EQ(u8(t), u8(value->fValue));
        EXPECT_EQ(u8(t), u8(kwnGetObjAnnotation(value)));

        kwnObjList_S found;
        kwnObjFilter_S pois;
        pois.Set(kwnObjPOI, true);
        // The filter admits POIs only, so the single result must be the POI itself.
        kwnSearchMapObjs(map, &prj_, t, {}, pois, &found);
        ASSERT_EQ(1, found.count);
        EXPECT_EQ(poi, found.head->rec);
    }
}
