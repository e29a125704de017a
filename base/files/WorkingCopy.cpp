#include "base/files/WorkingCopy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "base/vusys/vuFd.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/files/FileNameList.h"
#include "base/files/FolderUtil.h"

namespace {

// A claim is retried this often when a clean-up of another program removed its half-made
// folder under it.
constexpr int claimAttempts = 8;

const std::string lockName = vuUtf16ToUtf8(workingLockFileName);

std::string withSlash(std::u16string_view folder) {
    std::string s = vuNativePath(folder);
    if (!s.empty() && s.back() != '/') s.push_back('/');
    return s;
}

bool injected(vuFileOp_E op, const std::string& path) {
    return vuFileFaultInjected(op, vuUtf8ToUtf16(path));
}

void setWhy(std::u16string& why, const char* op, const std::string& path, int err) {
    why = vuCannotText(op, vuUtf8ToUtf16(path), err);
}

// True when path still names the file open at fd: a lock taken on a file that a clean-up has
// already unlinked protects nothing.
bool isSameFile(int fd, const std::string& path) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Opens folder's lock file without creating it; -1 with errno when it cannot.
int openLock(const std::string& folder) {
    return ::open((folder + lockName).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
}

// Makes a locked temporary folder "<root><prefix>XXXXXX/" holding only the lock file (held).
// Returns false with why set; sets *retry when a clean-up took it away and trying again helps.
bool makeLockedTemp(const std::string& root, const char* prefix, std::string& folder, vuFd_C& lock,
                    bool& retry, std::u16string& why) {
    retry = false;
    std::string tmpl = root + prefix + "XXXXXX";
    if (injected(vuFileOp_E::MakeFolder, tmpl)) {
        setWhy(why, "create a folder in", root, errno);
        return false;
    }
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        setWhy(why, "create a folder in", root, errno);
        return false;
    }
    folder.assign(buf.data());
    folder.push_back('/');
    const std::string lockPath = folder + lockName;
    if (injected(vuFileOp_E::Open, lockPath)) {
        setWhy(why, "create", lockPath, errno);
        ::rmdir(folder.c_str());
        return false;
    }
    lock.Reset(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!lock.IsOpen()) {
        const int err = errno;
        setWhy(why, "create", lockPath, err);
        retry = err == ENOENT;  // a clean-up removed the empty folder first
        ::rmdir(folder.c_str());
        return false;
    }
    if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0 || !isSameFile(lock.Get(), lockPath)) {
        // A clean-up holds or has deleted it: it removes the folder itself.
        setWhy(why, "lock", lockPath, EWOULDBLOCK);
        lock.Reset();
        retry = true;
        return false;
    }
    return true;
}

// Deletes everything in folder but the lock file, then the lock file, then the folder, so the
// folder never looks unowned while it still holds anything (invariant 3).
bool removeOwnedFolder(const std::string& folder, std::u16string& error) {
    FileNameList items;
    const std::u16string folder16 = vuUtf8ToUtf16(folder);
    ListFiles(folder16, items, true);
    FileNameList subFolders;
    ListSubFolders(folder16, subFolders, true);
    for (FileNameList* list : {&subFolders, &items}) {
        for (int i = 0; i < list->GetCount(); ++i) {
            const vuWString_C name = list->GetName(i);
            if (name == std::u16string_view(workingLockFileName)) continue;
            if (!DeleteFolder(JoinPath(folder16, name, false), error)) return false;
        }
    }
    return DeleteFolder(folder16, error);
}

enum class step_E { done, again, failed };

// Makes a locked temporary folder and hands it to step; starts again (a few times) when a
// clean-up of another program took the folder away first.
template <typename Step>
bool retryWithLockedTemp(const std::string& root8, const char* prefix, std::u16string& why, Step step) {
    for (int attempt = 0; attempt < claimAttempts; ++attempt) {
        std::string tmp;
        vuFd_C lock;
        bool retry = false;
        if (!makeLockedTemp(root8, prefix, tmp, lock, retry, why)) {
            if (retry) continue;
            return false;
        }
        const step_E result = step(tmp, lock);
        if (result != step_E::again) return result == step_E::done;
    }
    why = vuFormat(u"Cannot make a folder in \"%s\": a clean-up kept removing it.", root8);
    return false;
}

}  // namespace

WorkingFolder_C::WorkingFolder_C(WorkingFolder_C&& other) noexcept
    : lockFd_(other.lockFd_), folder_(std::move(other.folder_)), name_(std::move(other.name_)) {
    other.lockFd_ = -1;
    other.folder_.Empty();
    other.name_.Empty();
}

WorkingFolder_C& WorkingFolder_C::operator=(WorkingFolder_C&& other) noexcept {
    if (this != &other) {
        Release();
        lockFd_ = other.lockFd_;
        folder_ = std::move(other.folder_);
        name_ = std::move(other.name_);
        other.lockFd_ = -1;
        other.folder_.Empty();
        other.name_.Empty();
    }
    return *this;
}

bool WorkingFolder_C::Remove(std::u16string& error) {
    if (!IsHeld()) return true;
    if (!removeOwnedFolder(vuNativePath(folder_), error)) return false;
    Release();
    return true;
}

void WorkingFolder_C::Release() {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    folder_.Empty();
    name_.Empty();
}

bool ClaimWorkingFolder(std::u16string_view root, std::u16string_view name, int lastNumber,
                        WorkingFolder_C& out, std::u16string& why) {
    out.Release();
    const std::string root8 = withSlash(root);
    return retryWithLockedTemp(root8, ".claim-", why, [&](std::string tmp, vuFd_C& lock) {
        tmp.pop_back();  // rename takes the folder without its "/"
        std::u16string ignored;  // clean-up of our own temporary folder; the claim's failure counts
        for (int n = 1; n <= lastNumber; ++n) {
            const std::u16string candidate = n == 1 ? std::u16string(name) : vuFormat(u"%s%d", name, n);
            const std::string path = root8 + vuUtf16ToUtf8(candidate);
            if (injected(vuFileOp_E::MakeFolder, path) || ::mkdir(path.c_str(), 0755) != 0) {
                if (errno == EEXIST) continue;
                setWhy(why, "create", path, errno);
                removeOwnedFolder(tmp + "/", ignored);
                return step_E::failed;
            }
            // Our empty folder holds the name; the locked one takes its place (invariant 2).
            if (!injected(vuFileOp_E::Rename, path) && ::rename(tmp.c_str(), path.c_str()) == 0) {
                out.lockFd_ = lock.Release();
                out.folder_ = vuUtf8ToUtf16(path + "/");
                out.name_ = candidate;
                return step_E::done;
            }
            const int err = errno;
            ::rmdir(path.c_str());  // only while still empty, i.e. still ours
            if (err == ENOENT) return step_E::again;  // a clean-up took our locked folder
            if (err != ENOTEMPTY && err != EEXIST) {
                setWhy(why, "rename to", path, err);
                removeOwnedFolder(tmp + "/", ignored);
                return step_E::failed;
            }
        }
        removeOwnedFolder(tmp + "/", ignored);
        why = vuFormat(u"Cannot claim a working folder for \"%s\" in \"%s\": all %d names are taken.",
                       name, root8, lastNumber);
        return step_E::failed;
    });
}

bool MakeStagingFolder(std::u16string_view root, WorkingFolder_C& out, std::u16string& why) {
    out.Release();
    const std::string root8 = withSlash(root);
    return retryWithLockedTemp(root8, ".staging-", why, [&](const std::string& tmp, vuFd_C& lock) {
        out.lockFd_ = lock.Release();
        out.folder_ = vuUtf8ToUtf16(tmp);
        out.name_ = vuUtf8ToUtf16(tmp.substr(root8.size(), tmp.size() - root8.size() - 1));
        return step_E::done;
    });
}

int RemoveStaleWorkingFolders(std::u16string_view root, const std::function<void(const vuWString_C&)>& beforeRemove) {
    const std::string root8 = withSlash(root);
    FileNameList folders;
    ListSubFolders(vuUtf8ToUtf16(root8), folders, true);
    int removed = 0;
    for (int i = 0; i < folders.GetCount(); ++i) {
        const std::string folder = root8 + vuUtf16ToUtf8(folders.GetName(i)) + "/";
        vuFd_C lock;
        lock.Reset(openLock(folder));
        if (!lock.IsOpen()) {
            if (errno != ENOENT) continue;  // cannot tell: leave it
            // No lock file: empty folders go with rmdir only, a name being claimed survives.
            if (::rmdir(folder.c_str()) == 0) {
                ++removed;
                continue;
            }
            if (errno != ENOTEMPTY && errno != EEXIST) continue;
            lock.Reset(openLock(folder));  // a claim may have just moved in
            if (!lock.IsOpen()) {
                std::u16string ignored;  // left for the next clean-up
                if (errno == ENOENT && DeleteFolder(vuUtf8ToUtf16(folder), ignored)) ++removed;
                continue;
            }
        }
        if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) continue;  // a running program holds it
        if (!isSameFile(lock.Get(), folder + lockName)) continue;
        if (beforeRemove) beforeRemove(vuUtf8ToUtf16(folder));
        std::u16string ignored;
        if (removeOwnedFolder(folder, ignored)) ++removed;
    }
    return removed;
}

bool IsWorkingFolderHeld(std::u16string_view folder) {
    vuFd_C lock;
    lock.Reset(openLock(withSlash(folder)));
    if (!lock.IsOpen()) return false;
    if (::flock(lock.Get(), LOCK_EX | LOCK_NB) == 0) return false;  // closing releases it again
    return errno == EWOULDBLOCK;
}
