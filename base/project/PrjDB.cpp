/*
 * Opens or creates a project kept in a folder as a header file and a database file with fixed
 * names. Their full paths are interned in a string pool that PrjDB_C owns. Create and Open first
 * close any open project and set both paths. Create then writes the header and Open parses it, and
 * both go on to open the database with the shared log attached. state_ is 0 after Close, 1 after
 * success and 2 after a failure, and errorCode_ and databaseError_ say what failed.
 */
#include "base/project/PrjDB.h"

#include <string>

#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/vusys/vuStrPool.h"
#include "base/vuxml/vuXParser.h"
#include "base/project/PrjHeader.h"

namespace {

constexpr size_t poolFirstChunkBytes = 1024;
constexpr const char16_t* headerFileName = u"bwuser.bwx";
constexpr const char16_t* databaseFileName = u"bwuser.poi";

}  // namespace

PrjDB_C::PrjDB_C() : pool_(new vuStrPool_C(poolFirstChunkBytes)) {}

PrjDB_C::~PrjDB_C() {
    freeDatabase();
    delete pool_;
}

void PrjDB_C::freeDatabase() {
    // kwnPrjDB_S closes its database and frees the handle with itself.
    delete database_;
    database_ = nullptr;
}

// The paths point into the pool, so they are cleared together with it.
void PrjDB_C::fail() {
    // The database's own text outlives it: it names what was wrong with the file.
    if (database_ && database_->db) databaseError_ = database_->db->lastError;
    freeDatabase();
    delete pool_;
    pool_ = nullptr;
    headerPath_ = nullptr;
    databasePath_ = nullptr;
    state_ = 2;
}

// Resets every field to the values of a fresh object and replaces the pool with an empty one,
// which releases the old interned paths.
void PrjDB_C::Close() {
    log_.Empty();
    databaseError_.clear();
    state_ = 0;
    language_ = 0;
    errorCode_ = 0;
    headerPath_ = nullptr;
    databasePath_ = nullptr;
    freeDatabase();
    if (pool_) {
        delete pool_;
        pool_ = new vuStrPool_C(poolFirstChunkBytes);
    }
}

bool PrjDB_C::SetFolder(const char16_t* folder) {
    if (!folder || !*folder || !pool_) {
        errorCode_ = prjErrInitProject;
        return false;
    }
    std::u16string base(folder);
    // folder is non-empty here, so back() is valid. The slash is added only when missing, so "dir"
    // and "dir/" give the same paths.
    if (base.back() != u'/') base += u'/';
    headerPath_ = pool_->Intern(base + headerFileName);
    databasePath_ = pool_->Intern(base + databaseFileName);
    return true;
}

bool PrjDB_C::WriteHeaderFile() {
    return headerPath_ && WritePrjHeader(headerPath_, language_);
}

kwnPrjDB_S* PrjDB_C::Create(const char16_t* folder) {
    if (IsOpen()) Close();
    databaseError_.clear();
    const bool headerWritten = pool_ && SetFolder(folder) && WriteHeaderFile();
    language_ = prjLanguageEN;
    if (!headerWritten) {
        errorCode_ = prjErrCreateHeader;
        fail();
        return nullptr;
    }
    log_.Append(u" Create DB ... \n");
    database_ = new kwnPrjDB_S();
    // The database writes its messages into this object's log.
    database_->log = &log_;
    if (!databasePath_ || !kwnOpenPrjDB(database_, databasePath_)) {
        errorCode_ = prjErrDatabase;
        log_.Append(u"Error: failed to create DB. \n");
        fail();
        return nullptr;
    }
    log_.Append(u"Create successfully. \n");
    errorCode_ = 0;
    state_ = 1;
    return database_;
}

kwnPrjDB_S* PrjDB_C::Open(const char16_t* folder) {
    if (IsOpen()) Close();
    databaseError_.clear();
    int code = 0;
    if (!pool_ || !SetFolder(folder)) {
        // Assigns rather than appends, so this message replaces whatever the log held.
        log_ = u"Error: init project failed. \n";
        code = prjErrInitProject;
    } else {
        XmlDomLoader_C loader(pool_, &log_);
        bool valid = false;
        // A header counts only if it parses, has a root, and ReadPrjHeader marks it valid.
        // Otherwise language_ keeps its old value.
        if (loader.ParseFile(headerPath_) && loader.GetRoot()) {
            const PrjHeader_S header = ReadPrjHeader(loader.GetRoot());
            if (header.valid) {
                language_ = header.language;
                valid = true;
            }
        }
        if (!valid) {
            log_.Append(u"Error: failed to parse. \n");
            code = prjErrParseHeader;
        } else {
            log_.Append(u" Generate DB ... \n");
            database_ = new kwnPrjDB_S();
            database_->log = &log_;
            if (!databasePath_ || !kwnOpenPrjDB(database_, databasePath_)) {
                log_.Append(u"Error: failed to generate DB. \n");
                code = prjErrDatabase;
            }
        }
    }
    // A failure at the database step leaves database_ set, so fail can still copy its last error
    // text before freeing it.
    if (code == 0) {
        log_.Append(u"Open successfully. \n");
        state_ = 1;
    } else {
        fail();
    }
    // Set after fail, which does not touch it, so it names the step that failed: folder setup,
    // header parse or database.
    errorCode_ = code;
    return code == 0 ? database_ : nullptr;
}
