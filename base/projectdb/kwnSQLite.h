// The project database's one connection to SQLite: one file, at most one statement at a time,
// driven through SQLite's UTF-16 interface. A connection is used by one thread at a time (the
// wrapper itself is not thread-safe), so SQLite's own locking of the connection is left out.
//
// States (field state) and the calls that move between them:
//   0 closed       -> Open -> 1 open | 2 open failed
//   1 open         -> Close -> 0 (stays 1 when SQLite reports the database busy)
//   2 open failed  -> Close -> 0
// Statement phases (field phase):
//   0 idle or failed -> Prepare -> 1 prepared
//   3 finalized      -> Prepare -> 1 prepared
//   1 prepared       -> Step -> 2 stepping (a failed step -> 0); Prepare is refused here
//   2 stepping       -> Step (next row) | Finalize -> 3 | Prepare (finalizes first) -> 1
// Binds are taken only in phase 1, column reads only in phase 2.
//
// Every failure is reported by the result only; no text is kept here.
//
// Compiled statements are kept by their text and reused: a finalized statement is reset and
// its bindings cleared, so a later Prepare of the same text behaves exactly as a fresh
// compile would, without compiling again (writes of many objects and the queries repeat a
// few texts). The cache holds at most cacheLimit texts; all are finalized at Close.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;
class vuStrPool_C;

struct kwnSQLite_S {
    uint8_t state = 0;              // 0 closed, 1 open, 2 open failed
    uint8_t phase = 0;              // 0 idle or failed, 1 prepared, 2 stepping, 3 finalized
    bool rowReady = false;          // phase 2 and the last step delivered a row
    const char16_t* path = nullptr; // the file; the engine's pooled path; none when closed
    sqlite3* connection = nullptr;  // owned; none when closed
    sqlite3_stmt* statement = nullptr;  // the current statement; owned; none after finalize
    // Texts this pool owns live as long as the connection and are bound without a copy;
    // every other text is copied by SQLite. None: every text is copied.
    vuStrPool_C* pool = nullptr;
    static constexpr size_t cacheLimit = 64;
    std::unordered_map<std::u16string, sqlite3_stmt*> cache;  // idle statements by text; owned
    bool statementCached = false;   // the current statement belongs to the cache
    bool nativeText = false;        // the file keeps its texts in this machine's UTF-16

    // Opens (and for a missing file creates) the database file. A wrapper that was opened
    // before is closed first; the open fails when that close fails. isNew tells whether the
    // file was missing. A new file is made UTF-16le with SQLite's legacy file format flag.
    bool Open(const char16_t* filePath, bool* isNew);
    // Finalizes the current statement and closes the connection. False (and still open) when
    // SQLite reports the database busy.
    bool Close();
    bool IsOpen() const { return state == 1; }

    // Compiles one statement. Refused while a statement is prepared but not yet stepped.
    bool Prepare(std::u16string_view sql);
    // One step: true with hasRow set for a row, true with hasRow clear when done, false on an
    // error (phase 0).
    bool Step(bool* hasRow);
    bool Finalize();

    // Parameter indexes are 1-based; binds succeed only in phase 1.
    bool BindInt(int index, int value);
    bool BindDouble(int index, double value);
    // A null text is not bound, so the parameter stays NULL; an empty text binds an empty
    // text.
    bool BindText(int index, const char16_t* text);

    // Column indexes are 1-based. Outside phase 2, after a step without row, or for an index
    // outside the row: 0, 0.0 and none.
    int ColumnInt(int index) const;
    double ColumnDouble(int index) const;
    // The column's UTF-16 text, valid until the next step or finalize; none for NULL.
    const char16_t* ColumnText(int index) const;
    // The column's text as it lies in the row, without a copy: count UTF-16 units in this
    // machine's byte order at units, which may be an odd address and is not 0-terminated;
    // valid until the next step or finalize. False when the value is not a text stored that
    // way (NULL, a number, a blob, a file in another encoding): ColumnText then reads it.
    bool ColumnRawText(int index, const void** units, size_t* count) const;

    // "BEGIN;" (begin set) or "END;" as a one-step statement; the outcome is not reported.
    void Transaction(bool begin);
    // Prepare, step once and finalize; true when the step succeeded.
    bool Exec(std::u16string_view sql);
    // Rows changed by the last INSERT or UPDATE that finished.
    int ChangedRows() const;
    // True while an explicit transaction is open on the connection.
    bool InTransaction() const;

    // A wrapper is bound to its connection; copying would close it twice.
    kwnSQLite_S() = default;
    kwnSQLite_S(const kwnSQLite_S&) = delete;
    kwnSQLite_S& operator=(const kwnSQLite_S&) = delete;
    ~kwnSQLite_S() { Close(); }

private:
    // Drops the current statement: a cached one is reset and stays in the cache.
    void releaseStatement();
};

// Test seams: handlers that make chosen statements fail, each asked with the statement's SQL
// text. The step handler is asked before a statement runs; true makes the step fail as an
// SQLite error would. The prepare handler is asked before a statement is compiled or taken from
// the cache; true makes Prepare fail as a compile error would. Not thread-safe; tests only.
using kwnStatementFault_F = std::function<bool(std::u16string_view sql)>;
void kwnSetStatementFault(kwnStatementFault_F handler);
void kwnSetPrepareFault(kwnStatementFault_F handler);

// Installs a handler of one seam for its lifetime.
template <void (*Set)(kwnStatementFault_F)>
class kwnScopedFault_T {
public:
    explicit kwnScopedFault_T(kwnStatementFault_F handler) { Set(std::move(handler)); }
    ~kwnScopedFault_T() { Set({}); }
    kwnScopedFault_T(const kwnScopedFault_T&) = delete;
    kwnScopedFault_T& operator=(const kwnScopedFault_T&) = delete;
};
using kwnScopedStatementFault_C = kwnScopedFault_T<kwnSetStatementFault>;
using kwnScopedPrepareFault_C = kwnScopedFault_T<kwnSetPrepareFault>;
