// ProjectLock_C: one running program's claim on one project (or template) folder.
//
// Both programs (the desktop editor and the handheld companion, on the same machine) take it
// before they open a project and keep it while the project is open; every operation that
// replaces, renames or deletes a project folder takes it for the time it runs. A second program
// that asks for a project someone holds is refused with ProjectInUseText, never given a second
// working copy.
//
// Invariants (tests name the point they check):
//   1. The lock is an flock on the file "{parent}/.ravlet-lock-{name}" beside the project folder,
//      not inside it: a FolderSwap_C replaces the folder and the claim holds across the swap.
//   2. The flock belongs to an open descriptor: it ends with the process, so a crash never
//      leaves a project locked. A lock file nobody holds means nothing.
//   3. Release deletes the lock file while still holding it; Acquire checks after its flock that
//      the name still leads to the file it locked (else it tries again), so a lock taken on a
//      file that was just deleted never counts.
//   4. flock locks conflict between two descriptors even inside one process: two managers of
//      one process (as in tests) exclude each other like two programs do.
//   5. The caller passes the folder's name as it is on disk; names too long for the prefix use
//      a hash of the name instead.
//
// Use:
//     ProjectLock_C lock;
//     std::u16string why;
//     if (lock.Acquire(workspace, u"Tour", why) != ProjectLock_C::acquired) { show why; stop; }
//     ... open, edit, save (swaps keep the lock) ...
//     lock.Release();   // or let the destructor do it
//
// Failures: a code or bool outside, the reason in the error-text out-parameter (vuError.h).
#pragma once

#include <string>
#include <string_view>

#include "base/vusys/vuWString.h"

// The refusal a program shows when another program holds the project; "%s" takes the name.
inline constexpr char16_t projectInUseText[] =
    u"The project '%s' is open in another program. Close it there, then try again.";

class ProjectLock_C {
public:
    enum result_E {
        acquired = 0,      // the claim is ours
        heldElsewhere = 1, // another program (or another lock object of this one) holds it
        failed = 2,        // the lock file could not be made (the reason is in why)
    };

    ProjectLock_C() = default;
    ~ProjectLock_C() { Release(); }
    ProjectLock_C(ProjectLock_C&& other) noexcept;
    ProjectLock_C& operator=(ProjectLock_C&& other) noexcept;
    ProjectLock_C(const ProjectLock_C&) = delete;
    ProjectLock_C& operator=(const ProjectLock_C&) = delete;

    // Claims the folder name in parent (a folder path, with or without its final "/"). The
    // folder itself need not exist (a project about to be made). Any claim held before is
    // released first. heldElsewhere sets why to ProjectInUseText with the name.
    result_E Acquire(std::u16string_view parent, std::u16string_view name, std::u16string& why);
    // Moves the claim to newName in the same parent (a rename): the new claim is taken first,
    // then the old one released. On failure the old claim stays.
    result_E MoveTo(std::u16string_view newName, std::u16string& why);
    // Ends the claim and deletes the lock file (invariant 3). Nothing when nothing is held.
    void Release();

    bool IsHeld() const { return fd_ >= 0; }
    const vuWString_C& GetName() const { return name_; }
    const vuWString_C& GetParent() const { return parent_; }

    // True when some program (this one included, through another object) holds the claim.
    static bool IsHeld(std::u16string_view parent, std::u16string_view name);
    // The lock file's name for a folder name (invariants 1 and 5).
    static vuWString_C LockFileName(std::u16string_view name);
    // Deletes the lock files in parent that nobody holds (left by a crash). Returns the count.
    static int RemoveStaleLocks(std::u16string_view parent);

private:
    int fd_ = -1;          // descriptor holding the flock; -1 when nothing is held
    vuWString_C parent_;   // the parent folder with its final "/"; empty when nothing is held
    vuWString_C name_;     // the folder name claimed
};
