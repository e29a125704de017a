/*
 * Claims a project folder by holding an exclusive, non-waiting flock on a lock file beside it,
 * named by LockFileName. Acquire and RemoveStaleLocks both take the lock through lockFile, which
 * retries when the file it locked was unlinked in the meantime. Release and RemoveStaleLocks
 * unlink the file while still holding the flock and only then close the descriptor. The static
 * IsHeld only probes and keeps nothing.
 */
#include "base/files/ProjectLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/vusys/vuFd.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/files/FileInfo.h"
#include "base/files/FolderUtil.h"

namespace {

constexpr char16_t lockPrefix[] = u".ravlet-lock-";
// An acquire starts again this often when a release deleted the file it had just locked.
constexpr int acquireAttempts = 16;

// An empty folder stays empty, so the lock name is used alone; any other folder gets exactly one
// final '/' so the lock file name can be appended directly.
std::string nativeFolder(std::u16string_view folder) {
    std::string s = vuNativePath(folder);
    if (!s.empty() && s.back() != '/') s.push_back('/');
    return s;
}

bool isSameFile(int fd, const std::string& path) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens (creating) and flocks path without waiting. acquired, heldElsewhere, or failed with
// errno; the descriptor goes to fd on success.
ProjectLock_C::result_E lockFile(const std::string& path, int& fd) {
    for (int attempt = 0; attempt < acquireAttempts; ++attempt) {
        if (vuFileFaultInstalled() && vuFileFaultInjected(vuFileOp_E::Open, vuUtf8ToUtf16(path)))
            return ProjectLock_C::failed;
        // O_NOFOLLOW makes a symbolic link at the lock name fail the open instead of locking its
        // target; O_CREAT makes the file when it is missing.
        const int f = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (f < 0) return ProjectLock_C::failed;
        if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(f);
            if (err == EWOULDBLOCK) return ProjectLock_C::heldElsewhere;
            errno = err;
            return ProjectLock_C::failed;
        }
        // Without this check, a lock won on a file that its holder unlinked on release would
        // count, although a newer file by that name may be held by someone else.
        if (isSameFile(f, path)) {
            fd = f;
            return ProjectLock_C::acquired;
        }
        ::close(f);  // its holder deleted it on release: take the new file
    }
    errno = EAGAIN;
    return ProjectLock_C::failed;
}

}  // namespace

// Leaves other with fd_ at -1 and empty names, so its destructor's Release does nothing and the
// claim has a single owner.
ProjectLock_C::ProjectLock_C(ProjectLock_C&& other) noexcept
    : fd_(other.fd_), parent_(std::move(other.parent_)), name_(std::move(other.name_)) {
    other.fd_ = -1;
    other.parent_.Empty();
    other.name_.Empty();
}

ProjectLock_C& ProjectLock_C::operator=(ProjectLock_C&& other) noexcept {
    if (this != &other) {
        // Drops this object's own claim before taking over; the self check above keeps an object
        // from releasing the very claim it would take.
        Release();
        fd_ = other.fd_;
        parent_ = std::move(other.parent_);
        name_ = std::move(other.name_);
        other.fd_ = -1;
        other.parent_.Empty();
        other.name_.Empty();
    }
    return *this;
}

vuWString_C ProjectLock_C::LockFileName(std::u16string_view name) {
    std::u16string file = std::u16string(lockPrefix) + std::u16string(name);
    // 255 bytes is the usual file system limit for one name: a 250-byte name plus the 13-byte
    // prefix gives 263 bytes and is hashed.
    if (vuUtf16ToUtf8(file).size() <= 255) return vuWString_C(file);
    // 64-bit FNV-1a of the name's UTF-8 bytes: the same name always gives the same file.
    uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : vuUtf16ToUtf8(name)) h = (h ^ c) * 1099511628211ull;
    return vuWString_C(vuFormat(u"%s#%016llx", lockPrefix, static_cast<unsigned long long>(h)));
}

ProjectLock_C::result_E ProjectLock_C::Acquire(std::u16string_view parent, std::u16string_view name,
                                               std::u16string& why) {
    Release();
    const std::string folder = nativeFolder(parent);
    const std::string path = folder + vuUtf16ToUtf8(LockFileName(name).Str());
    int fd = -1;
    const result_E r = lockFile(path, fd);
    if (r == heldElsewhere) {
        why = vuFormat(projectInUseText, name);
    } else if (r == failed) {
        why = vuFormat(u"Cannot lock the project \"%s\" (\"%s\"): %s.", name, path, vuErrnoText(errno));
    } else {
        fd_ = fd;
        parent_ = vuUtf8ToUtf16(folder);
        name_ = name;
    }
    return r;
}

ProjectLock_C::result_E ProjectLock_C::MoveTo(std::u16string_view newName, std::u16string& why) {
    ProjectLock_C next;
    // The new claim goes into a separate object because Acquire releases first; only once it
    // succeeds does the move assignment drop the old claim.
    const result_E r = next.Acquire(parent_, newName, why);
    if (r == acquired) *this = std::move(next);  // releases the old claim
    return r;
}

void ProjectLock_C::Release() {
    if (fd_ < 0) return;
    const std::u16string path = JoinPath(parent_, LockFileName(name_), false).Str();
    // Invariant 3: deleted while held, so whoever opens the name next gets a new file.
    if (!vuFileFaultInjected(vuFileOp_E::Remove, path)) ::unlink(vuNativePath(path).c_str());
    ::close(fd_);
    fd_ = -1;
    parent_.Empty();
    name_.Empty();
}

bool ProjectLock_C::IsHeld(std::u16string_view parent, std::u16string_view name) {
    const std::string path = nativeFolder(parent) + vuUtf16ToUtf8(LockFileName(name).Str());
    std::u16string ignored;  // no lock file (or something else by its name): nobody holds it
    const vuFd_C fd = vuOpenRegularFile(vuUtf8ToUtf16(path), ignored, false);
    if (!fd.IsOpen()) return false;
    // True only when the non-waiting flock is refused as busy; a granted flock or any other error
    // means nobody else holds it.
    return ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

int ProjectLock_C::RemoveStaleLocks(std::u16string_view parent) {
    const std::string folder = nativeFolder(parent);
    CFileInfoArray items;
    items.AddDir(vuUtf8ToUtf16(folder), u"*", false, CFileInfoArray::pathAscending, false);
    int removed = 0;
    for (int i = 0; i < items.GetSize(); ++i) {
        const vuWString_C file = items[i].GetFileNameOf();
        if (file.Str().rfind(lockPrefix, 0) != 0) continue;
        const std::string path = folder + vuUtf16ToUtf8(file.Str());
        int fd = -1;
        // Winning the lock proves nobody holds the file; the unlink then happens while it is held,
        // as in Release, so a program opening the name next gets a new file.
        if (lockFile(path, fd) != acquired) continue;  // held: a running program's
        if (!vuFileFaultInjected(vuFileOp_E::Remove, vuUtf8ToUtf16(path)) && ::unlink(path.c_str()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}
