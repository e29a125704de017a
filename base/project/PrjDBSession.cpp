/*
 * Serves the workspace manager with a real project object. CreateFiles makes a PrjDB_C that lives
 * only for the call: it creates the header and database, writes the counters and closes both. Open
 * makes a PrjDB_C that db_ keeps until Close. Every call that can fail first empties lastError_,
 * and on failure fills it from the object's error code, log and database text.
 */
#include "base/project/PrjDBSession.h"

#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/project/PrjDB.h"

namespace {

std::u16string describeFailure(const PrjDB_C& db, std::u16string_view folder) {
    // For folder "/w/p/" and a parse failure this reads: Project "/w/p/": error 8950. followed by
    // the object's log, e.g. "Error: failed to parse. \n".
    std::u16string text = vuFormat(u"Project \"%s\": error %d. %s", folder, db.GetErrorCode(), db.GetLog());
    // The database's own text is only present after a database create or open failed (12531), so
    // other failures end with the log.
    if (!db.GetDatabaseError().empty()) text += db.GetDatabaseError();
    return text;
}

}  // namespace

PrjDBSession_C::PrjDBSession_C() = default;

// Closing here frees the project's database together with the session.
PrjDBSession_C::~PrjDBSession_C() { Close(); }

bool PrjDBSession_C::CreateFiles(std::u16string_view folder) {
    lastError_.clear();
    PrjDB_C maker;
    const vuWString_C path(folder);
    // PrjDB_C takes a null-terminated path, so the view is turned into a vuWString_C first.
    kwnPrjDB_S* prjDB = maker.Create(path.c_str());
    if (!prjDB) {
        lastError_ = describeFailure(maker, folder);
        return false;
    }
    // A new database holds its counters from the start, so a project made here reads back whole.
    const bool flushed = !prjDB->db || kwnDBFlushCounters(prjDB->db.get());
    if (!flushed)
        lastError_ = vuFormat(u"Project \"%s\": the database counters could not be written. %s", folder, prjDB->db->lastError);
    // Both files are closed whether or not the flush worked, so the caller must Open the folder to
    // work on the new project.
    maker.Close();
    return flushed;
}

bool PrjDBSession_C::Open(std::u16string_view folder) {
    // The previous project is released before the new object is made, so a failed Open leaves no
    // project open at all.
    Close();
    lastError_.clear();
    db_ = std::make_unique<PrjDB_C>();
    const vuWString_C path(folder);
    if (!db_->Open(path.c_str())) {
        lastError_ = describeFailure(*db_, folder);
        // The failed object is dropped: a PrjDB_C that failed refuses every later Create or Open,
        // so a new one is made on each call.
        db_.reset();
        return false;
    }
    return true;
}

bool PrjDBSession_C::IsOpen() const { return db_ && db_->IsOpen(); }

bool PrjDBSession_C::FlushCounters() {
    lastError_.clear();
    kwnPrjDB_S* prjDB = GetPrjDBHandle();
    // Nothing open, or an open object without a database, is a success with no error text.
    if (!prjDB || !prjDB->db) return true;
    if (kwnDBFlushCounters(prjDB->db.get())) return true;
    lastError_ = vuFormat(u"The database counters could not be written. %s", prjDB->db->lastError);
    return false;
}

void PrjDBSession_C::Close() {
    if (db_) db_->Close();
    db_.reset();
}

// Null unless the object is in its open state, even while db_ still exists.
kwnPrjDB_S* PrjDBSession_C::GetPrjDBHandle() { return IsOpen() ? db_->GetDatabase() : nullptr; }
