#include "base/projectdb/kwnSQLite.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/vusys/vuStrPool.h"
#include "tests/base/projectdb/dbTestFiles.h"

using kwnSQLite = dbScratch_C;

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
    EXPECT_FALSE(s.Prepare(u"SELEC nonsense"));
    EXPECT_EQ(0, s.phase);
    EXPECT_TRUE(s.Prepare(u"SELECT 1;"));
    s.Finalize();
}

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
