// Helpers of the query and object-interface tests: an open project database in a scratch
// folder that can be closed and opened again, a recorder of the statements the engine steps,
// and short readers of lists and names.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnSQLite.h"
#include "base/vusys/vuText.h"
#include "tests/base/projectdb/dbTestFiles.h"
#include "tests/support/u8.h"

// The names of the records of a list, joined by ",".
inline std::string listNames(const kwnObjList_S& list) {
    std::string out;
    for (const kwnObjNode_S* n = list.head; n; n = n->next) {
        if (!out.empty()) out += ",";
        out += u8(kwnGetObjName(n->rec));
    }
    return out;
}

// The ids of the records of a list, joined by ",".
inline std::string listIds(const kwnObjList_S& list) {
    std::string out;
    for (const kwnObjNode_S* n = list.head; n; n = n->next) {
        if (!out.empty()) out += ",";
        out += std::to_string(n->rec->id);
    }
    return out;
}

// Records every statement the engine steps while it lives (the statements still run).
class stmtRecorder_C {
public:
    stmtRecorder_C()
        : fault_([this](std::u16string_view sql) {
              sql_.push_back(vuUtf16ToUtf8(sql));
              return false;
          }) {}
    // Statements whose text starts with prefix ("UPDATE", "INSERT", "SELECT").
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& s : sql_) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    int Total() const { return static_cast<int>(sql_.size()); }
    const std::vector<std::string>& All() const { return sql_; }

private:
    std::vector<std::string> sql_;
    kwnScopedStatementFault_C fault_;
};

// Counts the statements a database runs while it lives (the recorder above sees every step,
// that is every row): for proving how often a query reads a table.
class stmtRunCounter_C {
public:
    explicit stmtRunCounter_C(kwnDB_S* db) : connection_(db->schema->sqlite->connection) {
        sqlite3_trace_v2(connection_, SQLITE_TRACE_STMT, &stmtRunCounter_C::onStatement, this);
    }
    ~stmtRunCounter_C() { sqlite3_trace_v2(connection_, 0, nullptr, nullptr); }
    stmtRunCounter_C(const stmtRunCounter_C&) = delete;
    stmtRunCounter_C& operator=(const stmtRunCounter_C&) = delete;
    // Statements run whose text starts with prefix.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& s : sql_) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

private:
    static int onStatement(unsigned, void* self, void* statement, void*) {
        const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        static_cast<stmtRunCounter_C*>(self)->sql_.push_back(text ? text : "");
        return 0;
    }
    sqlite3* connection_;
    std::vector<std::string> sql_;
};

class objDBTest : public dbScratch_C {
protected:
    void SetUp() override {
        dbScratch_C::SetUp();
        path_ = Path16("bwuser.poi");
        file_ = PathOf("bwuser.poi");
        db_ = std::make_unique<kwnDB_S>();
        ASSERT_TRUE(kwnOpenDB(db_.get(), path_.c_str()));
    }
    void TearDown() override {
        if (db_) kwnCloseDB(db_.get());
        dbScratch_C::TearDown();
    }
    // Closes the database and opens the file again: every record pointer held before is void.
    void Reopen() {
        kwnCloseDB(db_.get());
        db_ = std::make_unique<kwnDB_S>();
        ASSERT_TRUE(kwnOpenDB(db_.get(), path_.c_str()));
    }
    template <typename R>
    R* Get(uint8_t type, int32_t id) {
        return static_cast<R*>(kwnGetObj(db_.get(), type, id));
    }
    kwnDB_S* db() { return db_.get(); }

    std::u16string path_;
    std::string file_;
    std::unique_ptr<kwnDB_S> db_;
};
