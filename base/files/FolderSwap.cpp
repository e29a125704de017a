/*
 * Replaces a folder under a parent with one built beside it, through a locked container
 * ".ravlet-swap-XXXXXX" in the parent. Begin creates and flocks the container; the caller then
 * creates and fills its "new/" folder. Commit flushes that folder, moves it to the target name and
 * deletes the container, while Abandon drops it instead. Where the file system cannot exchange two
 * names, Commit first records the target name in the container and moves the old folder to its
 * "old" entry. RecoverFolderSwaps, at a later start, finishes or clears containers that no live
 * writer holds locked.
 */
#include "base/files/FolderSwap.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "base/vusys/vuDurableFile.h"
#include "base/vusys/vuFd.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/files/FolderUtil.h"

namespace {

constexpr char containerPrefix[] = ".ravlet-swap-";
constexpr char targetRecord[] = "target";
// Begin retries this often when the folder it made cannot be opened or locked as its own.
constexpr int beginAttempts = 8;

// Cleared through UseExchangeForTests to force the path that moves the old folder aside.
bool useExchange = true;

// True only when a fault hook is installed and picks this operation and path; callers treat true
// as a failed call.
bool seam(vuFileOp_E op, const std::string& path) {
    return vuFileFaultInstalled() && vuFileFaultInjected(op, vuUtf8ToUtf16(path));
}

// Drops trailing slashes but keeps a lone "/": "/a/b//" becomes "/a/b".
std::string native(std::u16string_view folder) {
    std::string s = vuNativePath(folder);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Returns false so callers can fail in one statement; it reads errno, so it must run before
// anything else changes it.
bool setWhy(std::u16string& why, const char* op, const std::string& path) {
    why = vuCannotText(op, vuUtf8ToUtf16(path), errno);
    return false;
}


// Compares device and inode of the open descriptor with what the name holds now, so the lock is
// known to sit on the folder at that name.
bool sameFile(int fd, const std::string& path) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// fsync of a file or folder by path (folders through vuSyncFolder).
bool syncPath(const std::string& path, bool folder) {
    if (folder) {
        std::u16string ignored;
        return vuSyncFolder(vuUtf8ToUtf16(path), ignored);
    }
    std::u16string ignored;  // a file that cannot be opened is not flushed: a failure
    const vuFd_C h = vuOpenRegularFile(vuUtf8ToUtf16(path), ignored, false);
    if (!h.IsOpen()) return false;
    if (seam(vuFileOp_E::Sync, path)) return false;
    return ::fsync(h.Get()) == 0;
}

bool listNames(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    // readdir returns null both at the end and on error, so errno, cleared here, tells them apart;
    // it is saved across closedir, which may set it.
    errno = 0;
    while (const struct dirent* e = ::readdir(dir)) {
        const std::string_view n(e->d_name);
        if (n != "." && n != "..") names.emplace_back(n);
    }
    const int err = errno;
    ::closedir(dir);
    errno = err;
    return err == 0;
}

// Step 3: every file and folder under folder flushed, deepest first, folder itself last.
bool syncTree(const std::string& folder, std::u16string& why) {
    // Links and other entries that are neither folders nor regular files are not flushed; the
    // first failure stops the walk with why set.
    std::vector<std::string> names;
    if (!listNames(folder, names)) return setWhy(why, "read the folder", folder);
    for (const std::string& n : names) {
        const std::string path = folder + "/" + n;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return setWhy(why, "read", path);
        if (S_ISDIR(st.st_mode)) {
            if (!syncTree(path, why)) return false;
        } else if (S_ISREG(st.st_mode) && !syncPath(path, false)) {
            return setWhy(why, "flush", path);
        }
    }
    if (!syncPath(folder, true)) return setWhy(why, "flush the folder", folder);
    return true;
}

bool renameWithFlags(const std::string& from, const std::string& to, unsigned flags) {
    if (seam(vuFileOp_E::Rename, to)) return false;
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Accepts a single path component only, so the target stays directly in the parent.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Writes C/target durably (step 4', first part): flushed, and C flushed after it.
bool writeTargetRecord(const std::string& container, const std::string& name, std::u16string& why) {
    return vuWriteFileDurably(vuUtf8ToUtf16(container + "/" + targetRecord), name, why);
}

bool readTargetRecord(const std::string& container, std::string& name) {
    std::u16string ignored;  // no record: no swap to finish
    const vuFd_C f = vuOpenRegularFile(vuUtf8ToUtf16(container + "/" + targetRecord), ignored, false);
    if (!f.IsOpen()) return false;
    char buf[512];
    const ssize_t n = ::read(f.Get(), buf, sizeof buf);
    // One read of at most 511 bytes; an empty or possibly cut record is refused, as is a name that
    // is not a plain one.
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buf)) return false;
    name.assign(buf, static_cast<size_t>(n));
    return isPlainName(name);
}

}  // namespace

void FolderSwap_C::UseExchangeForTests(bool use) { useExchange = use; }

bool FolderSwap_C::Begin(std::u16string_view parent, std::u16string& why) {
    Abandon();
    const std::string p = native(parent);
    for (int attempt = 0; attempt < beginAttempts; ++attempt) {
        std::string tmpl = p + "/" + containerPrefix + "XXXXXX";
        if (seam(vuFileOp_E::MakeFolder, tmpl)) return setWhy(why, "create a folder in", p);
        if (!::mkdtemp(tmpl.data())) return setWhy(why, "create a folder in", p);
        vuFd_C h{::open(tmpl.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
        if (!h.IsOpen()) continue;  // another program's recovery removed it already
        // The lock must be taken without waiting and on the very folder now at the name; otherwise
        // the attempt is retried with a new name.
        if (::flock(h.Get(), LOCK_EX | LOCK_NB) != 0 || !sameFile(h.Get(), tmpl)) continue;
        // lockFd_ keeps the lock until Commit or Abandon closes it; a non-negative value marks a
        // swap begun.
        lockFd_ = h.Release();
        parent_ = vuUtf8ToUtf16(p + "/");
        container_ = vuUtf8ToUtf16(tmpl + "/");
        newFolder_ = vuUtf8ToUtf16(tmpl + "/new/");
        return true;
    }
    errno = EAGAIN;
    return setWhy(why, "create a folder in", p);
}

bool FolderSwap_C::Commit(std::u16string_view name, mode_E mode, std::u16string& why) {
    if (lockFd_ < 0) {
        why = u"No folder swap was begun.";
        return false;
    }
    const std::string p = native(parent_), c = native(container_), n = native(newFolder_);
    const std::string nameU8 = vuUtf16ToUtf8(name);
    if (!isPlainName(nameU8)) {
        why = vuFormat(u"Cannot put a folder in place under the name \"%s\".", name);
        return false;
    }
    const std::string target = p + "/" + nameU8;
    // Step 3.
    if (!exists(n)) {
        errno = ENOENT;
        return setWhy(why, "put in place", n);
    }
    // The new tree, the container and the parent are flushed before any rename, so the new
    // contents are on disk before they get the target name.
    if (!syncTree(n, why)) return false;
    if (!syncPath(c, true)) return setWhy(why, "flush the folder", c);
    if (!syncPath(p, true)) return setWhy(why, "flush the folder", p);
    // Step 4.
    const bool targetExists = exists(target);
    if (targetExists && mode == createOnly) {
        errno = EEXIST;
        return setWhy(why, "create", target);
    }
    if (!targetExists) {
        if (!renameWithFlags(n, target, RENAME_NOREPLACE)) {
            // Only when the flag is unsupported does it fall back to a plain rename, after
            // checking again that the target is missing.
            if ((errno != EINVAL && errno != ENOSYS) || exists(target) || seam(vuFileOp_E::Rename, target) ||
                ::rename(n.c_str(), target.c_str()) != 0) {
                return setWhy(why, "move the new folder to", target);
            }
        }
    } else if (useExchange && renameWithFlags(n, target, RENAME_EXCHANGE)) {
        // swapped in one step
    } else if (useExchange && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        // Any other failure leaves both folders where they were; after a successful exchange the
        // old folder sits at new/ and goes with the container.
        return setWhy(why, "swap the new folder with", target);
    } else {
        // Step 4': the file system cannot exchange two names.
        const std::string old = c + "/old";
        // The record is written durably before the old folder is moved, so recovery can tell where
        // "old" belongs.
        if (!writeTargetRecord(c, nameU8, why)) return false;
        if (seam(vuFileOp_E::Rename, old) || ::rename(target.c_str(), old.c_str()) != 0)
            return setWhy(why, "move aside", target);
        syncPath(c, true);
        syncPath(p, true);
        if (seam(vuFileOp_E::Rename, target) || ::rename(n.c_str(), target.c_str()) != 0) {
            const std::u16string moveWhy = vuFormat(u"Cannot move the new folder to \"%s\": %s.", target,
                                                 vuErrnoText(errno));
            // Put the old folder back; should that fail too, recovery does it (R2).
            if (!seam(vuFileOp_E::Rename, target) && ::rename(old.c_str(), target.c_str()) == 0) syncPath(p, true);
            why = moveWhy;
            return false;
        }
    }
    syncPath(p, true);
    syncPath(c, true);
    // Step 5: the old folder goes with the container.
    const int fd = lockFd_;
    lockFd_ = -1;
    std::u16string ignored;  // whatever is left goes at the next start's recovery
    DeleteFolder(container_, ignored);
    ::close(fd);
    container_.Empty();
    newFolder_.Empty();
    parent_.Empty();
    return true;
}

void FolderSwap_C::Abandon() {
    if (lockFd_ < 0) return;
    // Never delete a container whose old folder could not be put back (R4's case made here).
    const std::string old = native(container_) + "/old";
    std::u16string ignored;
    if (!exists(old)) DeleteFolder(container_, ignored);
    ::close(lockFd_);
    lockFd_ = -1;
    container_.Empty();
    newFolder_.Empty();
    parent_.Empty();
}

int RecoverFolderSwaps(std::u16string_view parent) {
    const std::string p = native(parent);
    std::vector<std::string> names;
    if (!listNames(p, names)) return 0;
    int removed = 0;
    for (const std::string& name : names) {
        if (name.rfind(containerPrefix, 0) != 0) continue;
        const std::string c = p + "/" + name;
        vuFd_C h{::open(c.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
        if (!h.IsOpen()) continue;
        // A lock held elsewhere means a live writer owns the container.
        if (::flock(h.Get(), LOCK_EX | LOCK_NB) != 0) continue;  // R1
        const std::string old = c + "/old";
        // A stranded "old" is moved back only when a valid record names it and the target name is
        // free; if the target exists, old is deleted with the container.
        if (exists(old)) {
            std::string target;
            if (!readTargetRecord(c, target)) continue;  // R4
            const std::string t = p + "/" + target;
            if (!exists(t)) {  // R2
                if (seam(vuFileOp_E::Rename, t) || ::renameat2(AT_FDCWD, old.c_str(), AT_FDCWD, t.c_str(),
                                                               RENAME_NOREPLACE) != 0) {
                    if ((errno != EINVAL && errno != ENOSYS) || exists(t) || ::rename(old.c_str(), t.c_str()) != 0)
                        continue;  // R4: keep the only copy where it is
                }
                syncPath(p, true);
            }
        }
        std::u16string ignored;  // left for the next start
        // Counts containers deleted; one whose deletion fails is left for a later start.
        if (DeleteFolder(vuUtf8ToUtf16(c), ignored)) ++removed;  // R3
    }
    return removed;
}

int RemoveStaleTempNames(std::u16string_view folder) {
    // Walks the folder recursively: names IsStoreTempName accepts are deleted whole, except lock
    // names, and other real folders are descended into; returns the total deleted.
    const std::string f = native(folder);
    std::vector<std::string> names;
    if (!listNames(f, names)) return 0;
    int removed = 0;
    for (const std::string& name : names) {
        const std::string path = f + "/" + name;
        struct stat st {};
        // lstat keeps links from being followed, so a link to a folder is never descended into.
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (IsStoreTempName(vuUtf8ToUtf16(name))) {
            if (name.rfind(".ravlet-lock-", 0) == 0) continue;
            std::u16string ignored;
            if (DeleteFolder(vuUtf8ToUtf16(path), ignored)) ++removed;
        } else if (S_ISDIR(st.st_mode)) {
            removed += RemoveStaleTempNames(vuUtf8ToUtf16(path));
        }
    }
    return removed;
}
