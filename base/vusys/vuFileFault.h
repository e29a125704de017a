// The one seam through which tests make file operations fail, and through which they see every
// call that changes the disk. CI runs as root, so permissions cannot stop a write; instead every
// store function asks vuFileFaultInjected() right before each call that creates, writes,
// flushes, renames, links or deletes something, and treats "true" as that call's failure (with
// errno set to EIO).
//
// Because the question comes right before the call and nothing else changes the disk between
// two questions, a handler that counts the questions can stop the process right after the n-th
// disk-changing call (tests/support/crashPoint.h does so for every n).
//
// Without a handler installed the check is one load of a global flag; callers that must build
// the path text first ask vuFileFaultInstalled() before they do.
#pragma once

#include <functional>
#include <string_view>

enum class vuFileOp_E {
    Open,        // open a file for writing or create it
    Write,       // write bytes (also flush and fsync)
    Rename,      // rename or move (also the exchange of two folders)
    Remove,      // delete a file or an empty folder
    MakeFolder,  // create a folder
    Copy,        // copy a file's contents
    SetTime,     // set a file's times
    Sync,        // fsync a file or a folder
    Link,        // make a hard link
};

// Returns true when the operation on path must fail; errno is then EIO unless the handler set
// another value itself (ENOSPC for a full disk). Set by tests only.
using vuFileFault_F = std::function<bool(vuFileOp_E op, std::u16string_view path)>;

// Installs a handler (an empty function removes it). Not thread-safe; tests only.
void vuSetFileFault(vuFileFault_F handler);

namespace vuFileFaultDetail {
extern bool installed;  // true while a handler is installed
bool Ask(vuFileOp_E op, std::u16string_view path);
}  // namespace vuFileFaultDetail

// True when a handler is installed (so that callers build a path text only then).
inline bool vuFileFaultInstalled() { return vuFileFaultDetail::installed; }

// True (and errno = EIO, or the handler's errno) when a handler is installed and asks this
// operation to fail.
inline bool vuFileFaultInjected(vuFileOp_E op, std::u16string_view path) {
    return vuFileFaultDetail::installed && vuFileFaultDetail::Ask(op, path);
}

// Installs a handler for the lifetime of a test scope.
class vuScopedFileFault_C {
public:
    explicit vuScopedFileFault_C(vuFileFault_F handler) { vuSetFileFault(std::move(handler)); }
    ~vuScopedFileFault_C() { vuSetFileFault({}); }
    vuScopedFileFault_C(const vuScopedFileFault_C&) = delete;
    vuScopedFileFault_C& operator=(const vuScopedFileFault_C&) = delete;
};
