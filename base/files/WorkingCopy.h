// Working copies and staging folders in the working-copy root ({program}/ActiveProject/).
//
// A running program edits each open project in a working copy of its own, and builds new
// projects and templates in staging folders there before moving them into place. Both kinds
// of folder carry the lock file "ravlet.lock", and the process that holds an flock on it owns
// the folder.
//
// Invariants (tests name the point they check):
//   1. A folder is owned while its owner holds the flock on its lock file; the owner holds it
//      from before the folder gets its final name until the folder is deleted.
//   2. A working name is claimed with mkdir, which succeeds for one process only; the owner's
//      locked folder then replaces that empty folder by rename. Renaming onto a folder that is
//      not empty fails, so nobody can take over a name that already holds a working copy.
//   3. Start-up clean-up removes a folder only when it holds the lock itself: an unheld lock
//      file, or no lock file at all in a folder that is not empty (a copy left by a crash or by
//      an older program). An empty folder is removed with rmdir only, so a name being claimed
//      at that moment is never destroyed, at worst claimed again.
//   4. Staging folders start with ".", which no project name does, so they never meet a
//      working name.
//   5. The lock is an flock on an open descriptor: it ends with the process, so a crash leaves
//      a folder that the next start removes.
//
// Failures: a code or bool outside, the reason in the error-text out-parameter (vuError.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/vusys/vuWString.h"

// The lock file every working copy and staging folder holds.
inline constexpr char16_t workingLockFileName[] = u"ravlet.lock";

// Ownership of one folder of the working-copy root. Move-only; the destructor releases the lock
// and leaves the folder (Remove deletes it first).
class WorkingFolder_C {
public:
    WorkingFolder_C() = default;
    ~WorkingFolder_C() { Release(); }
    WorkingFolder_C(WorkingFolder_C&& other) noexcept;
    WorkingFolder_C& operator=(WorkingFolder_C&& other) noexcept;
    WorkingFolder_C(const WorkingFolder_C&) = delete;
    WorkingFolder_C& operator=(const WorkingFolder_C&) = delete;

    bool IsHeld() const { return lockFd_ >= 0; }
    // The folder, ending with "/"; empty when nothing is held.
    const vuWString_C& GetFolder() const { return folder_; }
    // The name it was claimed under (the last part of the folder).
    const vuWString_C& GetName() const { return name_; }

    // Deletes the folder with everything in it, then releases the lock. False (the folder kept,
    // the lock still held) with error set when the deletion fails.
    bool Remove(std::u16string& error);
    // Releases the lock and forgets the folder, which stays on disk for the next clean-up.
    void Release();

private:
    friend bool ClaimWorkingFolder(std::u16string_view, std::u16string_view, int, WorkingFolder_C&,
                                   std::u16string&);
    friend bool MakeStagingFolder(std::u16string_view, WorkingFolder_C&, std::u16string&);
    int lockFd_ = -1;      // descriptor holding the flock; -1 when nothing is held
    vuWString_C folder_;   // full path with the final "/"
    vuWString_C name_;     // the folder's name in the root
};

// Claims the first free working name in root (ending with "/"): name itself, then "%s%d" of the
// name and 2, 3, ... lastNumber. The folder is made with the lock held (invariant 2) and holds
// only the lock file. False with why set when every name is taken or the file system refuses.
bool ClaimWorkingFolder(std::u16string_view root, std::u16string_view name, int lastNumber,
                        WorkingFolder_C& out, std::u16string& why);

// Makes a private staging folder ".staging-XXXXXX/" in root, locked like a working copy.
bool MakeStagingFolder(std::u16string_view root, WorkingFolder_C& out, std::u16string& why);

// Start-up clean-up of root: deletes every folder nobody holds (invariant 3). Files and
// symbolic links in root are left alone. beforeRemove, when given, sees each such folder
// (with its final "/") while it is still whole and locked, to undo what the crashed program
// left outside it. Returns the number of folders removed.
int RemoveStaleWorkingFolders(std::u16string_view root,
                              const std::function<void(const vuWString_C& folder)>& beforeRemove = {});

// True when a running program holds the lock of folder (a test for callers and tests).
bool IsWorkingFolderHeld(std::u16string_view folder);
