#include "base/projectdb/kwnSQLite.h"

#include <sqlite3.h>

#include <bit>
#include <cstring>
#include <string>

#include "base/projectdb/kwnSeamVfs.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuStrPool.h"
#include "base/vusys/vuText.h"

namespace {

kwnStatementFault_F& statementFault() {
    static kwnStatementFault_F handler;
    return handler;
}

kwnStatementFault_F& prepareFault() {
    static kwnStatementFault_F handler;
    return handler;
}

bool faultInjected(sqlite3_stmt* statement) {
    const kwnStatementFault_F& handler = statementFault();
    if (!handler) return false;
    const char* sql = sqlite3_sql(statement);
    return handler(vuUtf8ToUtf16(sql ? sql : ""));
}

}  // namespace

void kwnSetStatementFault(kwnStatementFault_F handler) { statementFault() = std::move(handler); }

void kwnSetPrepareFault(kwnStatementFault_F handler) { prepareFault() = std::move(handler); }

bool kwnSQLite_S::Open(const char16_t* filePath, bool* isNew) {
    if (path && !Close()) return false;
    if (isNew) *isNew = false;
    path = filePath;
    const bool fileIsNew = !vuFileExists(filePath ? std::u16string_view(filePath) : std::u16string_view());
    if (isNew) *isNew = fileIsNew;
    // Through the seam's file layer, so that SQLite's own writes can be failed and counted by
    // tests like the store's other writes.
    const char* vfs = kwnSeamVfsName();
    if (!filePath || !vfs ||
        sqlite3_open_v2(vuUtf16ToUtf8(filePath).c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs) != SQLITE_OK) {
        // SQLite hands out a connection even when the open fails; it must still be closed.
        if (connection) sqlite3_close(connection);
        connection = nullptr;
        state = 2;
        return false;
    }
    state = 1;
    phase = 0;
    // Both settings only shape a file that has no content yet, so they must come before the
    // first table. The legacy format flag keeps new files readable by older SQLite versions,
    // as the programs on the other side of an archive may be.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_LEGACY_FILE_FORMAT, 1, nullptr);
    if (fileIsNew) Exec(u"PRAGMA encoding = 'UTF-16le';");
    Exec(u"PRAGMA synchronous = OFF;");
    Exec(u"PRAGMA count_changes = 0;");
    nativeText = false;
    if (Prepare(u"PRAGMA encoding;")) {
        bool hasRow = false;
        const char16_t* name = Step(&hasRow) && hasRow ? ColumnText(1) : nullptr;
        const std::u16string_view native = std::endian::native == std::endian::little ? u"UTF-16le" : u"UTF-16be";
        nativeText = name && native == name;
        Finalize();
    }
    return true;
}

bool kwnSQLite_S::Close() {
    if (IsOpen()) {
        releaseStatement();
        for (auto& entry : cache) sqlite3_finalize(entry.second);
        cache.clear();
        phase = 0;
        rowReady = false;
        if (sqlite3_close(connection) == SQLITE_BUSY) return false;
    }
    connection = nullptr;
    statement = nullptr;
    state = 0;
    phase = 0;
    rowReady = false;
    path = nullptr;
    return true;
}

void kwnSQLite_S::releaseStatement() {
    if (statement && statementCached) {
        sqlite3_reset(statement);
    } else if (statement) {
        sqlite3_finalize(statement);
    }
    statement = nullptr;
    statementCached = false;
    rowReady = false;
}

bool kwnSQLite_S::Prepare(std::u16string_view sql) {
    if (phase == 2) Finalize();
    if (phase == 1 || !IsOpen()) return false;
    releaseStatement();  // left behind by a failed step
    if (prepareFault() && prepareFault()(sql)) {
        phase = 0;
        return false;
    }
    phase = 1;
    const std::u16string key(sql);
    auto found = cache.find(key);
    if (found != cache.end()) {
        statement = found->second;
        statementCached = true;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return true;
    }
    if (sqlite3_prepare16_v2(connection, sql.data(), static_cast<int>(sql.size() * sizeof(char16_t)),
                             &statement, nullptr) != SQLITE_OK ||
        !statement) {
        if (statement) sqlite3_finalize(statement);
        statement = nullptr;
        phase = 0;
        return false;
    }
    if (cache.size() < cacheLimit) {
        cache.emplace(key, statement);
        statementCached = true;
    }
    return true;
}

bool kwnSQLite_S::Step(bool* hasRow) {
    if (hasRow) *hasRow = false;
    rowReady = false;
    if (!IsOpen() || !statement) return false;
    phase = 2;
    const int result = faultInjected(statement) ? SQLITE_IOERR : sqlite3_step(statement);
    if (result == SQLITE_ROW) {
        rowReady = true;
        if (hasRow) *hasRow = true;
        return true;
    }
    if (result == SQLITE_DONE) return true;
    phase = 0;
    return false;
}

bool kwnSQLite_S::Finalize() {
    if (!IsOpen() || !statement) return false;
    releaseStatement();
    phase = 3;
    return true;
}

bool kwnSQLite_S::BindInt(int index, int value) {
    if (phase != 1 || !statement) return false;
    sqlite3_bind_int(statement, index, value);
    return true;
}

bool kwnSQLite_S::BindDouble(int index, double value) {
    if (phase != 1 || !statement) return false;
    sqlite3_bind_double(statement, index, value);
    return true;
}

bool kwnSQLite_S::BindText(int index, const char16_t* text) {
    if (phase != 1 || !statement || !text) return false;
    // A pooled text outlives the statement; anything else may not, so SQLite copies it.
    const bool stable = pool && pool->Owns(text);
    const size_t units = vuWcsLen(text);
    // SQLite takes a first U+FEFF as a byte-order mark and drops it, and a first U+FFFE as the
    // mark of the other order: the rest would be stored byte-swapped. A text that begins with
    // either gets a mark of the native order in front, which SQLite drops, so that the text
    // is stored as it is, with its own first character.
    if (units > 0 && (text[0] == u'\uFEFF' || text[0] == u'\uFFFE')) {
        std::u16string marked;
        marked.reserve(units + 1);
        marked += u'\uFEFF';
        marked.append(text, units);
        sqlite3_bind_text16(statement, index, marked.data(), static_cast<int>(marked.size() * sizeof(char16_t)),
                            SQLITE_TRANSIENT);
        return true;
    }
    sqlite3_bind_text16(statement, index, text, static_cast<int>(units * sizeof(char16_t)),
                        stable ? SQLITE_STATIC : SQLITE_TRANSIENT);
    return true;
}

int kwnSQLite_S::ColumnInt(int index) const {
    if (!rowReady || index < 1 || index > sqlite3_column_count(statement)) return 0;
    return sqlite3_column_int(statement, index - 1);
}

double kwnSQLite_S::ColumnDouble(int index) const {
    if (!rowReady || index < 1 || index > sqlite3_column_count(statement)) return 0.0;
    return sqlite3_column_double(statement, index - 1);
}

const char16_t* kwnSQLite_S::ColumnText(int index) const {
    if (!rowReady || index < 1 || index > sqlite3_column_count(statement)) return nullptr;
    return static_cast<const char16_t*>(sqlite3_column_text16(statement, index - 1));
}

bool kwnSQLite_S::ColumnRawText(int index, const void** units, size_t* count) const {
    if (!nativeText || !rowReady || index < 1 || index > sqlite3_column_count(statement)) return false;
    if (sqlite3_column_type(statement, index - 1) != SQLITE_TEXT) return false;
    // The blob call comes first: it hands out the stored bytes as they are, and the byte count
    // asked after it is theirs (asked before, it would count a UTF-8 conversion).
    const void* bytes = sqlite3_column_blob(statement, index - 1);
    const int size = sqlite3_column_bytes(statement, index - 1);
    if (size < 0 || size % 2 != 0) return false;
    static const char16_t none = 0;
    *units = bytes ? bytes : &none;
    *count = bytes ? size_t(size) / 2 : 0;
    return true;
}

void kwnSQLite_S::Transaction(bool begin) { Exec(begin ? u"BEGIN;" : u"END;"); }

bool kwnSQLite_S::Exec(std::u16string_view sql) {
    if (!Prepare(sql)) return false;
    bool hasRow = false;
    const bool ok = Step(&hasRow);
    Finalize();
    return ok;
}

int kwnSQLite_S::ChangedRows() const { return IsOpen() ? sqlite3_changes(connection) : 0; }

bool kwnSQLite_S::InTransaction() const {
    return IsOpen() && sqlite3_get_autocommit(connection) == 0;
}
