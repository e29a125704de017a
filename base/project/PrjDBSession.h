// The project database object as the workspace manager uses it: create a new project's header
// and database, open a working copy's pair, flush the summary counters, close. The program's
// session wraps PrjDB_C; tests put in their own to drive the manager without a database.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/vusys/vuWString.h"

class PrjDB_C;
struct kwnPrjDB_S;

class PrjDBSession_V {
public:
    virtual ~PrjDBSession_V() = default;
    // Writes a new project's header file and empty database into folder (ending with "/"),
    // then closes them. True only when both files are whole.
    virtual bool CreateFiles(std::u16string_view folder) = 0;
    // Opens the header and database in folder (ending with "/"). False when either is refused.
    virtual bool Open(std::u16string_view folder) = 0;
    virtual bool IsOpen() const = 0;
    // Writes the open database's summary counters; true when none is open.
    virtual bool FlushCounters() = 0;
    // Closes the database (no file is written).
    virtual void Close() = 0;
    // The open object and its database handle; null when none (or for a test session).
    virtual PrjDB_C* GetPrjDB() = 0;
    virtual kwnPrjDB_S* GetPrjDBHandle() = 0;
    // What the last failure was; empty after a success (vuError.h).
    virtual std::u16string GetLastError() const = 0;
};

using PrjDBSessionFactory_F = std::function<std::unique_ptr<PrjDBSession_V>()>;

// The program's session: a PrjDB_C, made by Open and destroyed by Close.
class PrjDBSession_C : public PrjDBSession_V {
public:
    PrjDBSession_C();
    ~PrjDBSession_C() override;
    bool CreateFiles(std::u16string_view folder) override;
    bool Open(std::u16string_view folder) override;
    bool IsOpen() const override;
    bool FlushCounters() override;
    void Close() override;
    PrjDB_C* GetPrjDB() override { return db_.get(); }
    kwnPrjDB_S* GetPrjDBHandle() override;
    std::u16string GetLastError() const override { return lastError_; }

private:
    std::unique_ptr<PrjDB_C> db_;  // the open project; none when closed
    std::u16string lastError_;     // the object's code and log of the last failure; empty after a success
};
