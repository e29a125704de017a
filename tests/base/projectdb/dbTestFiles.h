// Helpers of the project database tests: a scratch folder per test and direct SQLite access
// (UTF-8 interface) to build fixture files and to look at what the engine wrote.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/vusys/vuText.h"
#include "tests/support/testFolder.h"

class dbScratch_C : public ::testing::Test {
protected:
    // Derived fixtures call these; the folder itself lives as long as the fixture.
    void SetUp() override {}
    void TearDown() override {}

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    std::u16string Path16(const std::string& name) const { return vuUtf8ToUtf16(PathOf(name)); }

    testFolder_C folder_{"db"};
    std::filesystem::path dir_ = folder_.Dir();
};

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A direct connection for fixtures and checks.
class rawDB_C {
public:
    explicit rawDB_C(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~rawDB_C() { sqlite3_close(db_); }
    rawDB_C(const rawDB_C&) = delete;
    rawDB_C& operator=(const rawDB_C&) = delete;

    bool Exec(const std::string& sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK) ADD_FAILURE() << sql << ": " << (message ? message : "?");
        sqlite3_free(message);
        return rc == SQLITE_OK;
    }
    // Every row of a query, each as its columns joined by "|"; NULL prints as "NULL".
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return rows;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (i) row += "|";
                const auto* text = sqlite3_column_text(st, i);
                row += sqlite3_column_type(st, i) == SQLITE_NULL ? "NULL" : reinterpret_cast<const char*>(text);
            }
            rows.push_back(row);
        }
        sqlite3_finalize(st);
        return rows;
    }
    std::string One(const std::string& sql) {
        const auto rows = Rows(sql);
        return rows.empty() ? "<none>" : rows.front();
    }
    // Column names of a table in order, joined by ",".
    std::string Columns(const std::string& table) {
        std::string names;
        for (const std::string& row : Rows("PRAGMA table_info(" + table + ")")) {
            const size_t a = row.find('|');
            const size_t b = row.find('|', a + 1);
            if (!names.empty()) names += ",";
            names += row.substr(a + 1, b - a - 1);
        }
        return names;
    }
    sqlite3* Handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
};
