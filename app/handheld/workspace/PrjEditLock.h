// One program per project: the handheld edits a project's database in place, so it holds this
// lock on the project while it is open (and while it replaces or deletes it); a project
// another program holds is refused.
//
// Invariants:
//   1. The lock is an flock on an open descriptor: it ends with the process, so a crash never
//      leaves a project locked.
//   2. The lock file lies beside the project folder, not in it, so replacing the folder whole
//      keeps the lock ("{workspace}.{name}.ravlet-lock"; a leading "." keeps it out of the
//      project list).
#pragma once

#include <string_view>

#include "base/vusys/vuWString.h"

// Ownership of one project's lock. Move-only; the destructor releases it.
class PrjEditLock_C {
public:
    PrjEditLock_C() = default;
    ~PrjEditLock_C() { Release(); }
    PrjEditLock_C(PrjEditLock_C&& other) noexcept;
    PrjEditLock_C& operator=(PrjEditLock_C&& other) noexcept;
    PrjEditLock_C(const PrjEditLock_C&) = delete;
    PrjEditLock_C& operator=(const PrjEditLock_C&) = delete;

    bool IsHeld() const { return fd_ >= 0; }
    void Release();

private:
    friend bool LockPrjForEditing(std::u16string_view, std::u16string_view, PrjEditLock_C&, vuWString_C&);
    int fd_ = -1;  // descriptor holding the flock; -1 when nothing is held
};

// Takes the lock of the project folder realName of workspace (ending with "/"). False with why
// set when another program holds it or the lock file cannot be made.
bool LockPrjForEditing(std::u16string_view workspace, std::u16string_view realName, PrjEditLock_C& out,
                       vuWString_C& why);
