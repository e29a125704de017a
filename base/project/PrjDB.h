// A project's pair of files, the header "bwuser.bwx" (PrjHeader.h) and the database
// "bwuser.poi", created or opened together; the object owns the open database for as long as
// the project is open.
//
// States (field state_) and the calls that move between them:
//   0 nothing open       constructor, Close (from any state)
//   1 open               Create or Open succeeded; the kwnPrjDB_S is held and open
//   2 failed             Create or Open failed: nothing is held, and no string pool either,
//                        so every later Create (8436) or Open (8435) fails, also after Close;
//                        the owner discards the object
// Create and Open from state 1 close first.
//
// Error codes after a failed Create or Open, with the line each adds to the log:
//   8435   no string pool or no folder (Open)      "Error: init project failed. \n" (replaces)
//   8436   no string pool, no folder, or the header could not be written (Create)   none
//   8950   the header could not be parsed or is not a project header (Open)
//          "Error: failed to parse. \n"
//   12531  the database could not be created or opened
//          "Error: failed to create DB. \n" (Create), "Error: failed to generate DB. \n" (Open)
#pragma once

#include <string>

#include "base/vusys/vuWString.h"

struct kwnPrjDB_S;
class vuStrPool_C;

enum : int {
    prjErrInitProject = 8435,
    prjErrCreateHeader = 8436,
    prjErrParseHeader = 8950,
    prjErrDatabase = 12531,
};

class PrjDB_C {
public:
    PrjDB_C();
    ~PrjDB_C();
    PrjDB_C(const PrjDB_C&) = delete;
    PrjDB_C& operator=(const PrjDB_C&) = delete;

    // Empties the log, forgets paths, language and error, closes and frees the database, and
    // replaces the string pool by a fresh one (only when there was one).
    void Close();
    // Header and database paths in folder ("/" added when missing). False with 8435 when no
    // folder is given.
    bool SetFolder(const char16_t* folder);
    // Writes a new header ("EN") in folder, then creates (or opens) the database with its
    // global map. The open database, or none on failure (error code and log tell why).
    kwnPrjDB_S* Create(const char16_t* folder);
    // Reads and checks folder's header, then opens the database (creating a missing one).
    kwnPrjDB_S* Open(const char16_t* folder);
    // Writes the header with the object's language at the header path.
    bool WriteHeaderFile();

    int GetState() const { return state_; }
    bool IsOpen() const { return state_ == 1; }
    int GetLanguage() const { return language_; }
    int GetErrorCode() const { return errorCode_; }
    kwnPrjDB_S* GetDatabase() const { return database_; }
    const char16_t* GetHeaderPath() const { return headerPath_; }
    const char16_t* GetDatabasePath() const { return databasePath_; }
    const vuWString_C& GetLog() const { return log_; }
    // Why the database could not be created or opened (the database's own text, naming the
    // file and what was wrong); empty after any other outcome.
    const std::u16string& GetDatabaseError() const { return databaseError_; }

private:
    void freeDatabase();
    void fail();

    int state_ = 0;                        // 0 nothing open, 1 open, 2 the last create/open failed
    int language_ = 0;                     // 1 EN, 2 CHT, 3 CHS; 0 after construction and close
    int errorCode_ = 0;                    // 0 or the code of the last failure
    kwnPrjDB_S* database_ = nullptr;       // owned; none while nothing is open
    vuStrPool_C* pool_ = nullptr;          // owned, first chunk 1024 bytes; none after a failure
    const char16_t* headerPath_ = nullptr; // pooled: folder + "bwuser.bwx"
    const char16_t* databasePath_ = nullptr;  // pooled: folder + "bwuser.poi"
    vuWString_C log_;                      // every step's line; the database points at it
    std::u16string databaseError_;         // set by a failed database create or open
};
