/*
 * Carries out the durable writer. Open creates a new hidden sibling with O_EXCL, Write appends to
 * it, and Commit flushes it, closes it, renames it over the final name and flushes the folder.
 * Every failure before the rename goes through Fail, which sets error_ and calls Abandon, so the
 * descriptor is closed and the sibling unlinked. Commit clears temp_ right after the rename, so
 * the later Abandon in the destructor leaves the new file alone. vuWriteFileDurably runs the three
 * steps on a local object and copies its text out.
 */
#include "base/vusys/vuDurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuWString.h"

namespace {

// Gives the folder to flush after the rename. "a/b" gives "a", "/x" gives "/", and "x" gives ".".
std::u16string_view folderPart(std::u16string_view path) {
    const size_t slash = path.rfind(u'/');
    if (slash == std::u16string_view::npos) return u".";
    return slash == 0 ? std::u16string_view(u"/") : path.substr(0, slash);
}

}  // namespace

unsigned vuNextTempNumber() {
    static std::atomic<unsigned> counter{0};
    // The pre-increment is atomic, so concurrent callers get different numbers; the first call
    // returns 1.
    return ++counter;
}

std::u16string vuHiddenSiblingName(std::u16string_view path) {
    const size_t slash = path.rfind(u'/');
    const std::u16string_view folder = slash == std::u16string_view::npos ? u"" : path.substr(0, slash + 1);
    // The folder prefix keeps its trailing slash. A path without a slash gives a bare name, which
    // is relative to the current folder.
    return vuFormat(u"%s.ravlet-tmp-%d-%u", folder, int(::getpid()), vuNextTempNumber());
}

bool vuSyncFolder(std::u16string_view folder, std::u16string& error) {
    if (vuFileFaultInjected(vuFileOp_E::Sync, folder)) {
        error = vuCannotText("flush the folder", folder, errno);
        return false;
    }
    vuFd_C fd(::open(vuNativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // EINVAL and EROFS from fsync count as success, because they come from file systems that
    // cannot flush a folder. A failed open reports the errno of open.
    if (!fd.IsOpen() || (::fsync(fd.Get()) != 0 && errno != EINVAL && errno != EROFS)) {
        error = vuCannotText("flush the folder", folder, errno);
        return false;
    }
    return true;
}

vuDurableFile_C::~vuDurableFile_C() { Abandon(); }

bool vuDurableFile_C::Fail(std::string_view operation, std::u16string_view path, int err) {
    error_ = vuCannotText(operation, path, err);
    Abandon();
    return false;
}

bool vuDurableFile_C::Open(std::u16string_view path) {
    error_.clear();
    // Abandon runs first, so reopening removes the sibling of an earlier Open before path_
    // changes.
    Abandon();
    path_ = path;
    // An empty path, or one ending in a slash, names no file. It is refused with EISDIR before the
    // seam is asked or anything is created.
    if (path.empty() || path.back() == u'/') return Fail("create", path, EISDIR);
    if (vuFileFaultInjected(vuFileOp_E::Open, path)) return Fail("create", path, errno);
    // EEXIST means that name is already taken, so the loop tries the next counter value. Any other
    // error stops. temp_ is cleared first so that Abandon does not unlink a file this object never
    // created.
    for (;;) {
        temp_ = vuHiddenSiblingName(path);
        fd_.Reset(::open(vuNativePath(temp_).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd_.IsOpen()) return true;
        if (errno != EEXIST) {
            const int err = errno;
            temp_.clear();
            return Fail("create", path, err);
        }
    }
}

bool vuDurableFile_C::Write(const void* data, size_t size) {
    error_.clear();
    if (!fd_.IsOpen()) return Fail("write", path_, EBADF);
    const char* bytes = static_cast<const char*>(data);
    for (size_t done = 0; done < size;) {
        if (vuFileFaultInjected(vuFileOp_E::Write, path_)) return Fail("write", path_, errno);
        const ssize_t put = ::write(fd_.Get(), bytes + done, size - done);
        // An interrupted write retries the same range. A short write continues from done.
        if (put < 0 && errno == EINTR) continue;
        // A write that returns 0 is reported as ENOSPC instead of being retried forever.
        if (put <= 0) return Fail("write", path_, put < 0 ? errno : ENOSPC);
        done += size_t(put);
    }
    return true;
}

bool vuDurableFile_C::Commit() {
    error_.clear();
    if (!fd_.IsOpen()) return Fail("write", path_, EBADF);
    if (vuFileFaultInjected(vuFileOp_E::Sync, path_) || ::fsync(fd_.Get()) != 0) return Fail("write", path_, errno);
    // The result of close is checked because a failed close can mean written data was lost. Either
    // way fd_ is empty afterwards.
    if (!fd_.Close()) return Fail("write", path_, errno);
    if (vuFileFaultInjected(vuFileOp_E::Rename, path_) ||
        ::rename(vuNativePath(temp_).c_str(), vuNativePath(path_).c_str()) != 0)
        return Fail("replace", path_, errno);
    // From here on the sibling name no longer exists. Clearing it keeps Abandon and the destructor
    // away from it, even when the folder flush below fails.
    temp_.clear();
    // error_ is passed directly, so a failed folder flush fills it without abandoning anything;
    // the new file is already in place.
    return vuSyncFolder(folderPart(path_), error_);
}

void vuDurableFile_C::Abandon() {
    fd_.Reset();
    if (!temp_.empty()) ::unlink(vuNativePath(temp_).c_str());
    temp_.clear();
}

bool vuWriteFileDurably(std::u16string_view path, const void* data, size_t size, std::u16string& error) {
    vuDurableFile_C file;
    // The steps stop at the first failure. The destructor of file then removes the sibling if one
    // was created.
    if (!file.Open(path) || !file.Write(data, size) || !file.Commit()) {
        error = file.ErrorText();
        return false;
    }
    return true;
}

bool vuWriteFileDurably(std::u16string_view path, std::string_view bytes, std::u16string& error) {
    return vuWriteFileDurably(path, bytes.data(), bytes.size(), error);
}
