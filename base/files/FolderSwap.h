// FolderSwap_C: the one way a saved project or template folder changes: replaced whole.
//
// The new folder is built complete beside the old one (same parent, so the same file system),
// flushed, and put in the old one's place in one atomic step; only then is the old one
// deleted. At every instant the parent holds the old folder or the new one, whole. Used by Save,
// Save As, Save As Template, new projects and import (with or without replacing a project).
//
// Order of the disk calls (what strace shows) for target P/T:
//   Begin    1. mkdir P/.ravlet-swap-XXXXXX (the container C), open and flock C: a running
//               program's container is never touched by another program's recovery.
//   (caller) 2. fills C/new/. Files copied there are written and fsynced (CopyFileNew), or
//               hard-linked to unchanged files of the old folder (LinkOrCopyFile).
//   Commit   3. fsync every file and folder of C/new/, deepest first, then C, then P: all
//               data and names of the new folder are on the disk before any rename.
//            4. renameat2(C/new, P/T, RENAME_EXCHANGE): one step swaps the two folders; C/new
//               now holds the old folder. fsync P, fsync C.
//               (P/T does not exist: renameat2 with RENAME_NOREPLACE instead, same flushes.)
//            4'. Where the file system cannot exchange (FAT storage cards, some network file
//               systems): write C/target (T's name), fsync it, fsync C; rename P/T -> C/old;
//               fsync C, fsync P; rename C/new -> P/T; fsync P, fsync C. Between the two
//               renames the old folder lives only in C/old, and C/target says where it goes.
//            5. delete C with the old folder in it. Not flushed: a container that survives a
//               crash is deleted by the next start's recovery.
//
// Recovery (RecoverFolderSwaps, run at start-up on the workspace and the template folder)
// knows every state a crash can leave:
//   R1. a container some running program holds (its flock): left alone;
//   R2. C/old exists and P/T does not: the crash came between the renames of 4'; C/old goes
//       back to P/T (rolled back; the new folder is dropped with C);
//   R3. anything else (no C/new yet, C/new half or whole, C/new holding the old folder after
//       the exchange, C/old after the second rename): P/T is whole, old or new; C is deleted.
//   R4. C/old exists but C/target cannot be read: C is left in place (never delete the only
//       copy of a project).
//
// Failures: a code or bool outside, the reason in the error-text out-parameter (vuError.h).
#pragma once

#include <string>
#include <string_view>

#include "base/vusys/vuWString.h"

class FolderSwap_C {
public:
    enum mode_E {
        replaceOrCreate = 0,  // swap with an existing folder, or create it when there is none
        createOnly = 1,       // fail when the target exists (Save As, a new project)
    };

    FolderSwap_C() = default;
    ~FolderSwap_C() { Abandon(); }
    FolderSwap_C(const FolderSwap_C&) = delete;
    FolderSwap_C& operator=(const FolderSwap_C&) = delete;

    // Makes the container in parent (step 1). False with why set.
    bool Begin(std::u16string_view parent, std::u16string& why);
    // The folder to build, "{container}/new/". It does not exist yet: the caller makes it.
    const vuWString_C& NewFolder() const { return newFolder_; }
    // Steps 3 to 5 for the folder name in parent. False with why set when the new folder could
    // not be flushed or put in place; the old folder is then unchanged (the container stays for
    // Abandon). True once the new folder stands in place, even when deleting the old one
    // failed (recovery removes it later).
    bool Commit(std::u16string_view name, mode_E mode, std::u16string& why);
    // Deletes the container with whatever it holds (nothing when committed or never begun).
    void Abandon();

    // Tests: false makes Commit use the path without the exchange (4'), as on FAT.
    static void UseExchangeForTests(bool use);

private:
    int lockFd_ = -1;         // the container's descriptor, holding its flock; -1 when none
    vuWString_C parent_;      // with final "/"
    vuWString_C container_;   // with final "/"
    vuWString_C newFolder_;   // container_ + "new/"
};

// Finishes or undoes every interrupted swap in parent (R1 to R4 above). Returns the number of
// containers removed.
int RecoverFolderSwaps(std::u16string_view parent);

// Deletes the store's temporary files and folders (IsStoreTempName) left inside folder and its
// sub-folders, lock files excepted. Only for a folder the caller holds the ProjectLock_C of.
// Returns the number removed.
int RemoveStaleTempNames(std::u16string_view folder);
