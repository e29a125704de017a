/*
 * Writes a ZIP archive that appears at its path only when complete. Create makes an exclusively
 * created, flock-held temporary beside the target and opens minizip on it through callbacks that
 * route writes through the fault seam and record the first errno in stream_S. AddFolder and
 * AddFile check each name, open an entry with its DOS time and the UTF-8 flag, copy the data, and
 * FinishEntry keeps the entry count and offsets below the zip64 limits. Close finishes the
 * archive, syncs it, renames it over the target and syncs the folder. Any failure goes through
 * Fail, which keeps the first message and deletes the temporary. RemoveStaleArchiveTemps deletes
 * leftover temporaries no writer holds.
 */
#include "base/archive/ZipWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "base/vusys/vuFd.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"
#include "base/archive/ArchiveEntryName.h"
#include "base/archive/ZipDosTime.h"

namespace {

constexpr uint32_t maxEntries = 65534;          // 0xFFFF in the end record means zip64
// FinishEntry compares the file position after each entry with this, and AddFile compares each
// source file's size with it.
constexpr uint64_t maxOffset = 0xFFFFFFFEull;   // 0xFFFFFFFF in a header means zip64
constexpr uLong versionMadeBy = 20;             // 2.0, MS-DOS host
constexpr uLong utf8NamesFlag = 0x0800;         // general purpose bit 11
constexpr uLong dosFolderAttribute = 0x10;
constexpr size_t copyChunk = 64 * 1024;

}  // namespace

// One open temporary archive file. minizip reaches it through the callbacks below, which
// route every write through the fault seam and remember the first error.
struct ZipWriter_C::stream_S {
    int fd = -1;
    std::u16string path;  // temporary file
    int firstErrno = 0;   // 0 while every operation worked
    bool closed = false;

    void Failed(int err) {
        // Only the first failure is kept; an errno of 0 becomes EIO so that a non-zero firstErrno
        // always marks the stream as failed.
        if (firstErrno == 0) firstErrno = err ? err : EIO;
    }
};

namespace {

using stream_S = ZipWriter_C::stream_S;

// The name minizip passes is ignored: the handle returned is the stream given as opaque, so the
// descriptor from createTemporary is used instead of reopening the path.
voidpf ZCALLBACK openStream(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK readStream(voidpf, voidpf s, void* buf, uLong size) {
    auto* st = static_cast<stream_S*>(s);
    const ssize_t n = ::read(st->fd, buf, size);
    if (n < 0) {
        st->Failed(errno);
        return 0;
    }
    return static_cast<uLong>(n);
}

// A failed write is remembered and reported as done: minizip leaks its entry header when a
// write fails inside zipOpenNewFileInZip, and every caller checks firstErrno after each call
// anyway. Once failed, nothing more is written; the archive is abandoned.
uLong ZCALLBACK writeStream(voidpf, voidpf s, const void* buf, uLong size) {
    auto* st = static_cast<stream_S*>(s);
    // After the first failure nothing more reaches the file, yet the full size is reported so
    // minizip carries on; the caller notices through firstErrno.
    if (st->firstErrno) return size;
    if (vuFileFaultInjected(vuFileOp_E::Write, st->path)) {
        st->Failed(errno);
        return size;
    }
    const char* p = static_cast<const char*>(buf);
    uLong left = size;
    // write may take fewer bytes than asked, so the loop continues from the first unwritten byte,
    // retrying on EINTR.
    while (left > 0) {
        const ssize_t n = ::write(st->fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            st->Failed(errno);
            return size;
        }
        p += n;
        left -= static_cast<uLong>(n);
    }
    return size;
}

ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf s) {
    auto* st = static_cast<stream_S*>(s);
    const off_t at = ::lseek(st->fd, 0, SEEK_CUR);
    if (at < 0) {
        st->Failed(errno);
        return static_cast<ZPOS64_T>(-1);
    }
    return static_cast<ZPOS64_T>(at);
}

long ZCALLBACK seekStream(voidpf, voidpf s, ZPOS64_T offset, int origin) {
    auto* st = static_cast<stream_S*>(s);
    int whence = SEEK_SET;
    // minizip's origin codes are mapped to lseek's; any other code is treated as SEEK_SET.
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) whence = SEEK_CUR;
    if (origin == ZLIB_FILEFUNC_SEEK_END) whence = SEEK_END;
    if (::lseek(st->fd, static_cast<off_t>(offset), whence) < 0) {
        st->Failed(errno);
        return -1;
    }
    return 0;
}

// minizip's close: the data must be on the disk before the rename makes the archive visible.
int ZCALLBACK closeStream(voidpf, voidpf s) {
    auto* st = static_cast<stream_S*>(s);
    // minizip's zipClose, Close and Abandon can each reach this; the flag makes every call after
    // the first return 0, while firstErrno still carries any failure of the first.
    if (st->closed) return 0;
    st->closed = true;
    // An injected fault counts as a failed fsync, with whatever errno the seam set.
    if (vuFileFaultInjected(vuFileOp_E::Write, st->path) || ::fsync(st->fd) != 0) st->Failed(errno);
    if (::close(st->fd) != 0) st->Failed(errno);
    st->fd = -1;
    return st->firstErrno == 0 ? 0 : EOF;
}

int ZCALLBACK errorStream(voidpf, voidpf s) { return static_cast<stream_S*>(s)->firstErrno; }

// A temporary name beside the target, created exclusively so that no other file is reused.
int createTemporary(const std::u16string& target, std::u16string& temp) {
    // The counter makes successive names in one process differ even within the same second.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The tag is masked to 24 bits and printed as six hex digits, so a name is the target plus
        // ".tmp" and six digits, ten characters longer than the target, as isTemporaryOf expects.
        const unsigned tag = (static_cast<unsigned>(::getpid()) * 7919u + ++counter * 104729u +
                              static_cast<unsigned>(std::time(nullptr))) & 0xFFFFFFu;
        temp = target + vuFormat(u".tmp%06x", tag);
        if (vuFileFaultInjected(vuFileOp_E::Open, temp)) return -1;
        const int fd = ::open(vuNativePath(temp).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Invariant 5: held while it is written, so a clean-up never takes a live one.
        if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
        // Only a name clash tries another name; any other error returns at once with errno intact
        // for Create's message. After 100 clashes -1 is returned.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void syncFolderOf(const std::u16string& path) {
    const size_t slash = path.rfind(u'/');
    // "a/b.zip" gives "a", "/b.zip" gives "/" and "b.zip" gives ".". The folder is synced so that
    // the rename itself reaches the disk.
    const std::u16string folder = slash == std::u16string::npos ? u"." : (slash == 0 ? u"/" : path.substr(0, slash));
    const int fd = ::open(vuNativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (!vuFileFaultInjected(vuFileOp_E::Sync, folder)) ::fsync(fd);  // best effort: the rename already succeeded
    ::close(fd);
}

}  // namespace

ZipWriter_C::ZipWriter_C() = default;
ZipWriter_C::~ZipWriter_C() { Abandon(); }

bool ZipWriter_C::Fail(std::u16string text) {
    // The first message wins, so a failure met while cleaning up cannot hide the cause.
    if (error_.empty()) error_ = std::move(text);
    Abandon();
    return false;
}

bool ZipWriter_C::FailWrite() {
    // EIO is reported when minizip returned an error code without any failing I/O.
    const int err = stream_ && stream_->firstErrno ? stream_->firstErrno : EIO;
    return Fail(vuFormat(u"Cannot write the archive \"%s\": %s.", target_, vuErrnoText(err)));
}

bool ZipWriter_C::Create(std::u16string_view archivePath) {
    // Create may reuse the object: an unfinished archive from an earlier Create is abandoned and
    // its temporary deleted.
    Abandon();
    error_.clear();
    entries_ = 0;
    closedBytes_ = 0;
    target_ = archivePath;
    const int fd = createTemporary(target_, temp_);
    if (fd < 0) {
        // errno is saved before clearing temp_ and formatting the message can change it.
        const int err = errno;
        temp_.clear();
        error_ = vuFormat(u"Cannot create the archive \"%s\": %s.", target_, vuErrnoText(err));
        return false;
    }
    stream_ = std::make_unique<stream_S>();
    stream_->fd = fd;
    stream_->path = temp_;

    zlib_filefunc64_def io{};
    io.zopen64_file = openStream;
    io.zread_file = readStream;
    io.zwrite_file = writeStream;
    io.ztell64_file = tellStream;
    io.zseek64_file = seekStream;
    io.zclose_file = closeStream;
    io.zerror_file = errorStream;
    io.opaque = stream_.get();
    const std::string native = vuNativePath(temp_);
    // The path is only passed to openStream, which ignores it; APPEND_STATUS_CREATE starts a new
    // archive on the empty temporary.
    zip_ = zipOpen2_64(native.c_str(), APPEND_STATUS_CREATE, nullptr, &io);
    if (!zip_ || stream_->firstErrno) return FailWrite();
    return true;
}

bool ZipWriter_C::OpenEntry(const std::string& nameUtf8, uint32_t dosTime, bool isFolder) {
    // entries_ counts finished entries, so at most maxEntries are written.
    if (entries_ >= maxEntries)
        return Fail(vuFormat(u"Cannot write the archive \"%s\": more than %u entries.", target_, maxEntries));
    zip_fileinfo info{};
    info.dosDate = dosTime;
    // The low byte of the external attributes holds the MS-DOS attributes, and 0x10 marks a
    // folder.
    info.external_fa = isFolder ? dosFolderAttribute : 0;
    // Folders are stored with method 0, files deflated at the default level. raw is 0, so minizip
    // compresses and computes each CRC; -MAX_WBITS asks for raw deflate as ZIP stores it; the last
    // argument 0 leaves zip64 off.
    const int rc = zipOpenNewFileInZip4_64(zip_, nameUtf8.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                           isFolder ? 0 : Z_DEFLATED, isFolder ? 0 : Z_DEFAULT_COMPRESSION,
                                           0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, versionMadeBy,
                                           utf8NamesFlag, 0);
    if (rc != ZIP_OK || stream_->firstErrno) return FailWrite();
    return true;
}

bool ZipWriter_C::FinishEntry() {
    // firstErrno is checked too because writeStream reports failed writes as done.
    if (zipCloseFileInZip(zip_) != ZIP_OK || stream_->firstErrno) return FailWrite();
    ++entries_;
    // This position is where the next entry or the central directory begins, so keeping it at or
    // below maxOffset keeps every stored offset within 32 bits.
    const off_t at = ::lseek(stream_->fd, 0, SEEK_CUR);
    if (at < 0) return FailWrite();
    if (static_cast<uint64_t>(at) > maxOffset)
        return Fail(vuFormat(u"Cannot write the archive \"%s\": it would exceed 4 GiB.", target_));
    return true;
}

bool ZipWriter_C::AddFolder(std::u16string_view name, std::u16string_view sourcePath) {
    // After any failure Fail has abandoned the archive and set zip_ to null, so every later Add
    // call returns false.
    if (!zip_) return false;
    ArchiveEntryName_S checked;
    std::u16string why;
    if (!CheckArchiveEntryName(name, checked, why))
        return Fail(vuFormat(u"Cannot add \"%s\" to the archive \"%s\": %s.", PrintableEntryName(name), target_, why));
    time_t when = std::time(nullptr);
    struct stat st;
    // lstat takes the time of the path itself, a link included; without a source path, or when
    // lstat fails, the current time is used.
    if (!sourcePath.empty() && ::lstat(vuNativePath(sourcePath).c_str(), &st) == 0) when = st.st_mtime;
    // The trailing "/" is what marks a folder entry in the archive.
    if (!OpenEntry(vuUtf16ToUtf8(checked.path) + "/", DosTimeFromUnix(when), true)) return false;
    return FinishEntry();
}

bool ZipWriter_C::AddFile(std::u16string_view name, std::u16string_view sourcePath) {
    if (!zip_) return false;
    ArchiveEntryName_S checked;
    std::u16string why;
    // A name the checker reads as a folder is refused here, with its own reason replacing why.
    if (!CheckArchiveEntryName(name, checked, why) || checked.isFolder) {
        if (checked.isFolder) why = u"a file name cannot end with \"/\"";
        return Fail(vuFormat(u"Cannot add \"%s\" to the archive \"%s\": %s.", PrintableEntryName(name), target_, why));
    }
    const vuFd_C closer = vuOpenRegularFile(sourcePath, why, false);
    struct stat st {};
    if (!closer.IsOpen() || ::fstat(closer.Get(), &st) != 0) {
        if (closer.IsOpen()) why = vuErrnoText(errno);
        return Fail(vuFormat(u"Cannot read \"%s\" for the archive \"%s\": %s.", sourcePath, target_, why));
    }
    const int fd = closer.Get();
    // The source's size is checked before the entry is opened; compressed data and headers that
    // still push the archive past maxOffset are caught by FinishEntry.
    if (static_cast<uint64_t>(st.st_size) > maxOffset)
        return Fail(vuFormat(u"Cannot write the archive \"%s\": \"%s\" is larger than 4 GiB.", target_, sourcePath));
    if (!OpenEntry(vuUtf16ToUtf8(checked.path), DosTimeFromUnix(st.st_mtime), false)) return false;

    std::vector<char> buffer(copyChunk);
    while (true) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            return Fail(vuFormat(u"Cannot read \"%s\" for the archive \"%s\": %s.", sourcePath, target_, vuErrnoText(err)));
        }
        // A read of 0 bytes is the end of the source; the data goes to minizip in 64 KiB pieces.
        if (n == 0) break;
        if (zipWriteInFileInZip(zip_, buffer.data(), static_cast<unsigned>(n)) != ZIP_OK || stream_->firstErrno)
            return FailWrite();
    }
    return FinishEntry();
}

bool ZipWriter_C::Close() {
    if (!zip_) return false;
    // zipClose writes the central directory and calls closeStream, which syncs and closes the
    // descriptor.
    const int rc = zipClose(zip_, nullptr);
    zip_ = nullptr;
    // Calling it again ensures the sync and close have happened before the rename even when
    // zipClose failed before reaching its close.
    closeStream(nullptr, stream_.get());  // no-op when minizip already closed it
    if (rc != ZIP_OK || stream_->firstErrno) return FailWrite();
    struct stat st;
    // closedBytes_ is taken from the temporary before the rename; a failed stat leaves it 0.
    if (::stat(vuNativePath(temp_).c_str(), &st) == 0) closedBytes_ = static_cast<uint64_t>(st.st_size);
    if (vuFileFaultInjected(vuFileOp_E::Rename, target_) ||
        ::rename(vuNativePath(temp_).c_str(), vuNativePath(target_).c_str()) != 0) {
        const int err = errno;
        return Fail(vuFormat(u"Cannot write the archive \"%s\": %s.", target_, vuErrnoText(err)));
    }
    // The rename has already succeeded, so a failure to sync the folder is not reported.
    syncFolderOf(target_);
    // temp_ is cleared so a later Abandon, including the destructor's, unlinks nothing.
    temp_.clear();
    stream_.reset();
    return true;
}

void ZipWriter_C::Abandon() {
    if (zip_) {
        // Closing writes a central directory into a temporary that is deleted right after; its
        // result is ignored.
        zipClose(zip_, nullptr);
        zip_ = nullptr;
    }
    if (stream_) {
        closeStream(nullptr, stream_.get());
        stream_.reset();
    }
    if (!temp_.empty()) {
        ::unlink(vuNativePath(temp_).c_str());
        temp_.clear();
    }
}

namespace {

// "{archive}.tmp" and six hex digits, as createTemporary names them.
bool isTemporaryOf(std::string_view name, std::string_view archive) {
    // The name must be the archive's name plus exactly ten characters: ".tmp" and six hex digits.
    if (name.size() != archive.size() + 10 || name.substr(0, archive.size()) != archive) return false;
    if (name.substr(archive.size(), 4) != ".tmp") return false;
    for (const char c : name.substr(archive.size() + 4))
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

int RemoveStaleArchiveTemps(std::u16string_view archivePath) {
    const std::string path = vuNativePath(archivePath);
    const size_t slash = path.rfind('/');
    // The folder and bare name are split as in syncFolderOf; a path ending in "/" has no archive
    // name and removes nothing.
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string archive = slash == std::string::npos ? path : path.substr(slash + 1);
    if (archive.empty()) return 0;
    std::vector<std::string> stale;
    // Names are collected before any removal so the folder is not changed while readdir walks it;
    // a folder that cannot be opened gives 0.
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const struct dirent* e = ::readdir(dir))
            if (isTemporaryOf(e->d_name, archive)) stale.emplace_back(e->d_name);
        ::closedir(dir);
    }
    int removed = 0;
    for (const std::string& name : stale) {
        const std::string full = folder + "/" + name;
        std::u16string ignored;  // not a plain file: not ours
        const vuFd_C fd = vuOpenRegularFile(vuUtf8ToUtf16(full), ignored, false);
        if (!fd.IsOpen()) continue;
        // Only a plain file nobody writes (its writer holds the flock while it lives).
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 && !vuFileFaultInjected(vuFileOp_E::Remove, vuUtf8ToUtf16(full)) &&
            ::unlink(full.c_str()) == 0)
            ++removed;
    }
    return removed;
}
