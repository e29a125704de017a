/*
 * Holds the per-project lock. LockPrjForEditing opens or creates the lock file and takes an
 * exclusive flock without waiting. PrjEditLock_C owns the descriptor, so Release, move-assignment
 * or destruction closes it and ends the lock.
 */
#include "app/handheld/workspace/PrjEditLock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <string.h>
#include <unistd.h>

#include <utility>

#include "base/vusys/vuText.h"

// The moved-from lock is left with -1, so its destructor closes nothing.
PrjEditLock_C::PrjEditLock_C(PrjEditLock_C&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

PrjEditLock_C& PrjEditLock_C::operator=(PrjEditLock_C&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void PrjEditLock_C::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor ends the flock
    fd_ = -1;
}

bool LockPrjForEditing(std::u16string_view workspace, std::u16string_view realName, PrjEditLock_C& out,
                       vuWString_C& why) {
    // Any lock out held is dropped first, so a failure leaves out holding nothing.
    out.Release();
    const std::string path = vuUtf16ToUtf8(workspace) + "." + vuUtf16ToUtf8(realName) + ".ravlet-lock";
    // O_NOFOLLOW makes the open fail when the lock path is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        why = vuFormat(u"The project \"%s\" cannot be locked for editing: %s.", realName,
                       vuUtf8ToUtf16(::strerror(errno)));
        return false;
    }
    // LOCK_NB makes a lock held elsewhere fail at once instead of blocking.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        why = vuFormat(u"The project \"%s\" is open in another program.", realName);
        return false;
    }
    out.fd_ = fd;
    return true;
}
