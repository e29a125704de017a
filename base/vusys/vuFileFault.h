// The one seam through which tests make file operations fail. CI runs as root, so permissions
// cannot stop a write; instead every store function that creates, writes, renames or deletes
// a file asks vuFileFaultInjected() first and treats "true" as the operation's failure (with
// errno set to EIO). Without a fault handler installed the check costs one branch.
#pragma once

#include <functional>
#include <string_view>

enum class vuFileOp_E {
    Open,        // open a file for writing or create it
    Write,       // write bytes (also flush and fsync)
    Rename,      // rename or move
    Remove,      // delete a file or an empty folder
    MakeFolder,  // create a folder
    Copy,        // copy a file's contents
    SetTime,     // set a file's times
};

// Returns true when the operation on path must fail. Set by tests only.
using vuFileFault_F = std::function<bool(vuFileOp_E op, std::u16string_view path)>;

// Installs a handler (an empty function removes it). Not thread-safe; tests only.
void vuSetFileFault(vuFileFault_F handler);
// True (and errno = EIO) when a handler is installed and asks this operation to fail.
bool vuFileFaultInjected(vuFileOp_E op, std::u16string_view path);

// Installs a handler for the lifetime of a test scope.
class vuScopedFileFault_C {
public:
    explicit vuScopedFileFault_C(vuFileFault_F handler) { vuSetFileFault(std::move(handler)); }
    ~vuScopedFileFault_C() { vuSetFileFault({}); }
    vuScopedFileFault_C(const vuScopedFileFault_C&) = delete;
    vuScopedFileFault_C& operator=(const vuScopedFileFault_C&) = delete;
};
