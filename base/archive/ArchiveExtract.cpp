/*
 * Extracts ZIP or packed project archives into a newly created folder. Every entry is checked
 * before anything is written. openSource looks at the first bytes to choose a source_V, and
 * openAndList reads and checks the whole entry list. ExtractArchive then creates the root through
 * extractTarget_C and copies the entries in list order, handing some to an optional
 * ArchiveEntryTaker_I instead. The target logs each file and folder it creates, so any failure,
 * cancellation or taker refusal removes them again along with the root.
 */
#include "base/archive/ArchiveExtract.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <set>

#include "base/vusys/vuFatal.h"
#include "base/vusys/vuFd.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuProgress.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"
#include "base/archive/ArchiveEntryName.h"
#include "base/archive/PackedArchive.h"
#include "base/archive/ZipDosTime.h"

namespace {

// The name buffer is as large as the longest stored name, so names reach the check whole.
constexpr size_t zipNameBytes = 65536;      // a ZIP name length is a 16-bit field
constexpr size_t zipReadChunk = 64 * 1024;
constexpr unsigned unixHost = 3;            // "version made by" hosts whose external
constexpr unsigned macHost = 19;            // attributes carry a Unix mode in the high half
// The file-type bits of a POSIX mode, and the three types the ZIP reader tells apart.
constexpr uint32_t modeTypeMask = 0170000;
constexpr uint32_t modeFolder = 0040000;
constexpr uint32_t modeFile = 0100000;
constexpr uint32_t modeLink = 0120000;

using sink_F = std::function<bool(const char*, size_t)>;

// Messages of the extractor, kept together so that they stay consistent.
std::u16string msgOpen(std::u16string_view archive, int err) {
    return vuFormat(u"Cannot open the archive \"%s\": %s.", archive, vuErrnoText(err));
}
std::u16string msgNotArchive(std::u16string_view archive) {
    return vuFormat(u"\"%s\" is neither a ZIP nor a packed archive.", archive);
}
std::u16string msgRefused(std::u16string_view archive, std::u16string_view name, std::u16string_view why) {
    return vuFormat(u"Cannot import the archive \"%s\": its entry \"%s\" is refused (%s); nothing was extracted.",
                    archive, PrintableEntryName(name), why);
}
std::u16string msgDamaged(std::u16string_view archive, std::u16string_view what) {
    return vuFormat(u"Cannot import the archive \"%s\": %s.", archive, what);
}
std::u16string msgWrite(std::u16string_view path, int err) {
    return vuFormat(u"Cannot write \"%s\": %s.", path, vuErrnoText(err));
}

struct unzipClose {
    // unique_ptr never calls its deleter on a null pointer, so unzClose only sees an opened
    // archive.
    void operator()(void* z) const noexcept { unzClose(z); }
};
using unzipPtr = std::unique_ptr<void, unzipClose>;

// One archive format as the extractor sees it: a checked list of entries and their data.
class source_V {
public:
    virtual ~source_V() = default;
    virtual ArchiveErr_E List(std::vector<ArchiveEntry_S>& entries, std::u16string& errorText) = 0;
    // Passes entry i's data (i counts from 0 in list order) to sink. A false sink is reported
    // as Write; sink has set the text then.
    virtual ArchiveErr_E Copy(size_t i, const sink_F& sink, std::u16string& errorText) = 0;
    // Packed archives create no folder an entry needs (invariant 5).
    virtual bool CreatesParents() const = 0;
};

class zipSource_C : public source_V {
public:
    // The name buffer is sized once here and reused for every header read.
    explicit zipSource_C(std::u16string_view path) : path_(path), name_(zipNameBytes) {}

    bool Open() {
        zip_.reset(unzOpen64(vuNativePath(path_).c_str()));
        return zip_ != nullptr;
    }

    ArchiveErr_E List(std::vector<ArchiveEntry_S>& entries, std::u16string& errorText) override {
        unz_global_info64 global{};
        if (unzGetGlobalInfo64(zip_.get(), &global) != UNZ_OK) {
            errorText = msgDamaged(path_, u"its table of contents cannot be read");
            return ArchiveErr_E::Damaged;
        }
        // An archive without entries is a valid empty listing.
        if (global.number_entry == 0) return ArchiveErr_E::None;
        int rc = unzGoToFirstFile(zip_.get());
        while (rc == UNZ_OK) {
            ArchiveEntry_S entry;
            const ArchiveErr_E err = ReadCurrent(entry, errorText);
            if (err != ArchiveErr_E::None) return err;
            // The header position is saved so Copy can jump straight back to this entry by its
            // list index.
            unz64_file_pos pos{};
            unzGetFilePos64(zip_.get(), &pos);
            positions_.push_back(pos);
            entries.push_back(std::move(entry));
            rc = unzGoToNextFile(zip_.get());
        }
        // Any stop but end-of-list means a damaged record; after three good entries the message
        // reports 3.
        if (rc != UNZ_END_OF_LIST_OF_FILE) {
            errorText = msgDamaged(path_, vuFormat(u"its table of contents is damaged after %llu entries",
                                                   static_cast<unsigned long long>(entries.size())));
            return ArchiveErr_E::Damaged;
        }
        return ArchiveErr_E::None;
    }

    ArchiveErr_E Copy(size_t i, const sink_F& sink, std::u16string& errorText) override {
        ArchiveEntry_S again;
        VU_ASSERT(i < positions_.size());  // i comes from the listing of this archive
        if (unzGoToFilePos64(zip_.get(), &positions_[i]) != UNZ_OK) {
            errorText = msgDamaged(path_, u"an entry cannot be found again");
            return ArchiveErr_E::Damaged;
        }
        // The entry is checked again where it is read, so nothing unchecked is ever written.
        const ArchiveErr_E err = ReadCurrent(again, errorText);
        if (err != ArchiveErr_E::None) return err;
        if (unzOpenCurrentFile(zip_.get()) != UNZ_OK) {
            errorText = msgDamaged(path_, vuFormat(u"the entry \"%s\" cannot be read", again.path));
            return ArchiveErr_E::Damaged;
        }
        // One buffer for every entry: a project has thousands of small ones.
        std::vector<char>& buffer = buffer_;
        // The buffer is allocated on the first copy and then kept for all later entries.
        if (buffer.empty()) buffer.resize(zipReadChunk);
        uint64_t total = 0;
        while (true) {
            const int n = unzReadCurrentFile(zip_.get(), buffer.data(), static_cast<unsigned>(buffer.size()));
            if (n < 0) {
                unzCloseCurrentFile(zip_.get());
                errorText = msgDamaged(path_, vuFormat(u"the data of the entry \"%s\" is damaged", again.path));
                return ArchiveErr_E::Damaged;
            }
            // A zero read is the end of the entry's data.
            if (n == 0) break;
            total += static_cast<uint64_t>(n);
            if (!sink(buffer.data(), static_cast<size_t>(n))) {
                unzCloseCurrentFile(zip_.get());
                return ArchiveErr_E::Write;
            }
        }
        // unzCloseCurrentFile reports a CRC mismatch once all data is read, and total must match
        // the size listed in the header; a header claiming 100 bytes that yields 90 is Damaged.
        if (unzCloseCurrentFile(zip_.get()) != UNZ_OK || total != again.sizeBytes) {
            errorText = msgDamaged(path_, vuFormat(u"the data of the entry \"%s\" is damaged (size or CRC)", again.path));
            return ArchiveErr_E::Damaged;
        }
        return ArchiveErr_E::None;
    }

    bool CreatesParents() const override { return true; }

private:
    // Reads the current header, checks its name and kind, and fills entry. Both List and Copy call
    // it, so an entry is judged by the same rules when listed and when read.
    ArchiveErr_E ReadCurrent(ArchiveEntry_S& entry, std::u16string& errorText) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip_.get(), &info, name_.data(), static_cast<uLong>(name_.size()), nullptr, 0,
                                    nullptr, 0) != UNZ_OK) {
            errorText = msgDamaged(path_, u"an entry of its table of contents is damaged");
            return ArchiveErr_E::Damaged;
        }
        // min keeps the view inside the buffer. The bytes keep their stored length, so the name
        // check sees an embedded NUL.
        const std::string_view raw(name_.data(), std::min<size_t>(info.size_filename, name_.size()));
        // The text for messages is made before the check, so a refused name can still be quoted.
        const std::u16string shown = vuUtf8ToUtf16(raw);
        ArchiveEntryName_S name;
        std::u16string why;
        if (!CheckZipEntryName(raw, name, why)) {
            errorText = msgRefused(path_, shown, why);
            return ArchiveErr_E::RefusedEntry;
        }
        // The high byte of "version made by" names the host, and the high half of the external
        // attributes holds its mode; 0xA1FF0000 gives 0120000, a link.
        const unsigned host = static_cast<unsigned>(info.version >> 8) & 0xFF;
        const uint32_t modeType = static_cast<uint32_t>(info.external_fa >> 16) & modeTypeMask;
        bool isFolder = name.isFolder;
        if (host == unixHost || host == macHost) {
            if (modeType == modeLink) {
                errorText = msgRefused(path_, shown, u"a symbolic link");
                return ArchiveErr_E::RefusedEntry;
            }
            // A folder mode makes the entry a folder even without a final "/"; type 0, meaning no
            // type recorded, counts as a file.
            if (modeType == modeFolder) isFolder = true;
            else if (modeType != 0 && modeType != modeFile) {
                errorText = msgRefused(path_, shown, u"a special file");
                return ArchiveErr_E::RefusedEntry;
            }
        }
        if (!isFolder) {
            // Bit 0 of the general-purpose flag marks encryption. Folders carry no data, so these
            // tests apply only to files.
            if (info.flag & 1) {
                errorText = msgRefused(path_, shown, u"encrypted");
                return ArchiveErr_E::RefusedEntry;
            }
            // Only stored data (method 0) and deflate are accepted.
            if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
                errorText = msgRefused(path_, shown,
                                       vuFormat(u"compression method %lu", static_cast<unsigned long>(info.compression_method)));
                return ArchiveErr_E::RefusedEntry;
            }
        }
        entry.path = std::move(name.path);
        entry.isFolder = isFolder;
        // Folders count as empty whatever their header says.
        entry.sizeBytes = isFolder ? 0 : info.uncompressed_size;
        // dosDate holds the packed DOS date and time that Extract later turns into the file's
        // time.
        entry.dosTime = static_cast<uint32_t>(info.dosDate);
        return ArchiveErr_E::None;
    }

    std::u16string path_;
    unzipPtr zip_;
    std::vector<unz64_file_pos> positions_;  // where each listed entry's header lies
    std::vector<char> name_;                 // name buffer of the current entry
    std::vector<char> buffer_;               // data of the entry being copied
};

class packedSource_C : public source_V {
public:
    explicit packedSource_C(std::u16string_view path) : path_(path) {}

    // Open and its error text come entirely from PackedArchive_C.
    bool Open(std::u16string& errorText) { return pack_.Open(path_, errorText); }

    ArchiveErr_E List(std::vector<ArchiveEntry_S>& entries, std::u16string& errorText) override {
        // Checked paths of the folder entries listed so far, used to require that parents come
        // first.
        std::set<std::u16string> folders;  // folder entries seen so far, as checked paths
        // The pack numbers its entries from 1 while the listing counts from 0; Copy adds the 1
        // back.
        for (size_t n = 1; n <= pack_.Count(); ++n) {
            const PackedEntry_S& raw = pack_.Entry(n);
            ArchiveEntryName_S name;
            std::u16string why;
            if (!CheckArchiveEntryName(raw.path, name, why)) {
                errorText = msgRefused(path_, raw.path, why);
                return ArchiveErr_E::RefusedEntry;
            }
            // A name ending in a separator must belong to a folder record; otherwise the name and
            // the record's kind disagree.
            if (name.isFolder && !raw.isFolder) {
                errorText = msgRefused(path_, raw.path, u"a file name ends with a separator");
                return ArchiveErr_E::RefusedEntry;
            }
            const size_t slash = name.path.rfind(u'/');
            // This source creates no parents, so each entry's folder must already have appeared as
            // a folder entry; "icon/a.png" is accepted only after "icon/".
            if (slash != std::u16string::npos && !folders.count(name.path.substr(0, slash))) {
                errorText = msgRefused(path_, raw.path, u"no earlier entry creates its folder");
                return ArchiveErr_E::RefusedEntry;
            }
            if (raw.isFolder) folders.insert(name.path);
            ArchiveEntry_S entry;
            entry.path = std::move(name.path);
            entry.isFolder = raw.isFolder;
            entry.sizeBytes = raw.isFolder ? 0 : static_cast<uint64_t>(raw.sizeBytes);
            entries.push_back(std::move(entry));
        }
        return ArchiveErr_E::None;
    }

    ArchiveErr_E Copy(size_t i, const sink_F& sink, std::u16string& errorText) override {
        bool sinkFailed = false;
        // ExtractPackEntry returns only a bool, so watched records whether the failure came from
        // the sink (Write) rather than from the archive (Damaged).
        const auto watched = [&](const char* data, size_t size) {
            if (sink(data, size)) return true;
            sinkFailed = true;
            return false;
        };
        if (pack_.ExtractPackEntry(i + 1, watched, errorText)) return ArchiveErr_E::None;
        return sinkFailed ? ArchiveErr_E::Write : ArchiveErr_E::Damaged;
    }

    bool CreatesParents() const override { return false; }

private:
    std::u16string path_;
    PackedArchive_C pack_;
};

// Opens the right reader for the archive's content.
ArchiveErr_E openSource(std::u16string_view archivePath, std::unique_ptr<source_V>& source, ArchiveKind_E& kind,
                        std::u16string& errorText) {
    kind = ArchiveKind_E::None;
    const std::u16string path(archivePath);
    // A named pipe or device is no archive, and is refused without waiting for a writer.
    std::u16string why;
    // EINVAL from this open is treated as a file that is not regular and is reported as not an
    // archive; any other errno is an open failure.
    vuFd_C file = vuOpenRegularFile(path, why);
    if (!file.IsOpen()) {
        if (errno == EINVAL) {
            errorText = msgNotArchive(path);
            return ArchiveErr_E::NotArchive;
        }
        errorText = msgOpen(path, errno);
        return ArchiveErr_E::Open;
    }
    const int fd = file.Get();
    unsigned char head[packHeaderBytes];
    size_t got = 0;
    int readErr = 0;
    // Reads up to packHeaderBytes, retrying on EINTR. A shorter file stops at its end, and
    // HasPackMagic is told how much arrived.
    while (got < sizeof head) {
        const ssize_t n = ::read(fd, head + got, sizeof head - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readErr = errno;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // The probe descriptor is closed before either reader reopens the file by its path.
    file.Reset();
    if (readErr) {
        errorText = msgOpen(path, readErr);
        return ArchiveErr_E::Open;
    }
    if (HasPackMagic(head, got)) {
        auto packed = std::make_unique<packedSource_C>(path);
        if (!packed->Open(errorText)) return ArchiveErr_E::Damaged;
        kind = ArchiveKind_E::Packed;
        source = std::move(packed);
        return ArchiveErr_E::None;
    }
    auto zip = std::make_unique<zipSource_C>(path);
    // Anything that is not packed is tried as ZIP; an empty file, or one minizip cannot open, is
    // not an archive.
    if (got == 0 || !zip->Open()) {
        errorText = msgNotArchive(path);
        return ArchiveErr_E::NotArchive;
    }
    kind = ArchiveKind_E::Zip;
    source = std::move(zip);
    return ArchiveErr_E::None;
}

// The folder being filled. Every path below the root is reached from the root's descriptor
// one level at a time without following links (invariant 2); what it creates is logged so
// that a failure can take it all back (invariant 3).
class extractTarget_C {
public:
    ~extractTarget_C() {
        // The root descriptor stays open for every openat below it until Undo or destruction.
        if (rootFd_ >= 0) ::close(rootFd_);
    }

    ArchiveErr_E CreateRoot(std::u16string_view folder, std::u16string& errorText) {
        // Final slashes are dropped, but a lone "/" stays, so FullPath joins with exactly one "/".
        root_ = folder;
        while (root_.size() > 1 && root_.back() == u'/') root_.pop_back();
        const std::string native = vuNativePath(root_);
        // mkdir fails if the folder already exists, so an extraction never mixes into an existing
        // folder.
        if (vuFileFaultInjected(vuFileOp_E::MakeFolder, root_) || ::mkdir(native.c_str(), 0777) != 0) {
            errorText = vuFormat(u"Cannot create the folder \"%s\": %s.", root_, vuErrnoText(errno));
            return ArchiveErr_E::Write;
        }
        // The flag is set before the open, so Undo removes the new root even when opening it
        // fails.
        rootCreated_ = true;
        // O_NOFOLLOW makes the open fail if the new root has been replaced by a link.
        rootFd_ = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (rootFd_ < 0) {
            errorText = vuFormat(u"Cannot open the folder \"%s\": %s.", root_, vuErrnoText(errno));
            return ArchiveErr_E::Write;
        }
        return ArchiveErr_E::None;
    }

    ArchiveErr_E Extract(source_V& source, size_t index, const ArchiveEntry_S& entry, std::u16string& errorText) {
        const std::string rel = vuUtf16ToUtf8(entry.path);
        // The path is split at its last "/": "a/b/c.png" gives parent "a/b" and "c.png"; "x" gives
        // an empty parent and "x".
        const size_t slash = rel.rfind('/');
        const std::string parentRel = slash == std::string::npos ? std::string() : rel.substr(0, slash);
        const std::string last = slash == std::string::npos ? rel : rel.substr(slash + 1);
        int parent = -1;
        // Packed sources pass create as false, so each parent folder must already exist from an
        // earlier entry.
        if (!EnterFolders(parentRel, source.CreatesParents(), parent, errorText)) return ArchiveErr_E::Write;
        // parentCloser owns the parent descriptor from here, on every return path.
        const vuFd_C parentCloser(parent);
        const std::u16string full = FullPath(entry.path);

        if (entry.isFolder) {
            int fd = -1;
            // EnterOne opens or creates the folder. The descriptor is only proof that it is a
            // folder and is closed at once.
            if (!EnterOne(parent, last, rel, true, fd, errorText)) return ArchiveErr_E::Write;
            ::close(fd);
            return ArchiveErr_E::None;
        }

        if (vuFileFaultInjected(vuFileOp_E::Open, full)) {
            errorText = msgWrite(full, errno);
            return ArchiveErr_E::Write;
        }
        // O_CREAT with O_EXCL and O_NOFOLLOW creates a file only where nothing stands, and only
        // such new files are logged for undo.
        int fd = ::openat(parent, last.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            created_.push_back({rel, false});
        } else if (errno == EEXIST) {
            // A later entry of the same name replaces the earlier one, as every unzip does.
            fd = ::openat(parent, last.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        }
        // fd is still negative if the exclusive create failed for another reason or the reopen of
        // the existing file failed.
        if (fd < 0) {
            errorText = msgWrite(full, errno);
            return ArchiveErr_E::Write;
        }
        vuFd_C fileCloser(fd);
        // The sink loops on partial writes and retries EINTR, so each chunk is written whole or
        // reported.
        const auto sink = [&](const char* data, size_t size) {
            if (vuFileFaultInjected(vuFileOp_E::Write, full)) {
                errorText = msgWrite(full, errno);
                return false;
            }
            while (size > 0) {
                const ssize_t n = ::write(fd, data, size);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    errorText = msgWrite(full, errno);
                    return false;
                }
                data += n;
                size -= static_cast<size_t>(n);
            }
            return true;
        };
        // On failure errorText comes either from the sink or from Copy.
        const ArchiveErr_E err = source.Copy(index, sink, errorText);
        if (err != ArchiveErr_E::None) return err;
        time_t when = 0;
        // A zero or unconvertible DOS time leaves the time the file got when written; otherwise
        // both access and modification time are set to it.
        if (entry.dosTime != 0 && UnixTimeFromDos(entry.dosTime, when)) {
            const struct timespec times[2] = {{when, 0}, {when, 0}};
            if (vuFileFaultInjected(vuFileOp_E::SetTime, full) || ::futimens(fd, times) != 0) {
                errorText = vuFormat(u"Cannot set the time of \"%s\": %s.", full, vuErrnoText(errno));
                return ArchiveErr_E::Write;
            }
        }
        // A close error is reported, since written data can still fail to reach the disk at close.
        if (!fileCloser.Close()) {
            errorText = msgWrite(full, errno);
            return ArchiveErr_E::Write;
        }
        return ArchiveErr_E::None;
    }

    ArchiveErr_E Finish(std::u16string& errorText) {
        // syncfs flushes the file system holding the root. Only after it succeeds are the log and
        // rootCreated_ dropped, so an Undo after Finish removes nothing.
        if (vuFileFaultInjected(vuFileOp_E::Write, root_) || ::syncfs(rootFd_) != 0) {
            errorText = msgWrite(root_, errno);
            return ArchiveErr_E::Write;
        }
        created_.clear();
        rootCreated_ = false;
        return ArchiveErr_E::None;
    }

    // Removes what this extraction created, newest first, then the root.
    void Undo() {
        // The newest entries go first, so files and inner folders are removed before the folders
        // holding them; all paths are resolved from the root descriptor.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            ::unlinkat(rootFd_, it->rel.c_str(), it->isFolder ? AT_REMOVEDIR : 0);
        created_.clear();
        if (rootFd_ >= 0) ::close(rootFd_);
        rootFd_ = -1;
        // The root is removed by path, once its contents are gone and its descriptor is closed.
        if (rootCreated_) ::rmdir(vuNativePath(root_).c_str());
        rootCreated_ = false;
    }

private:
    struct created_S {
        std::string rel;  // UTF-8 path below the root
        bool isFolder;
    };

    std::u16string FullPath(std::u16string_view rel) const { return root_ + u"/" + std::u16string(rel); }

    // Opens (and, when create is set and it is missing, first creates) the folder name inside
    // parent. A link or a file of that name is an error.
    bool EnterOne(int parent, const std::string& name, const std::string& rel, bool create, int& fd,
                  std::u16string& errorText) {
        const std::u16string full = FullPath(vuUtf8ToUtf16(rel));
        fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) return true;
        // Any error other than a missing name, or a missing name when create is off, stops the
        // walk; a file or link of that name fails the O_DIRECTORY|O_NOFOLLOW open.
        if (errno != ENOENT || !create) {
            errorText = vuFormat(u"Cannot create the folder \"%s\": %s.", full, vuErrnoText(errno));
            return false;
        }
        if (vuFileFaultInjected(vuFileOp_E::MakeFolder, full) || ::mkdirat(parent, name.c_str(), 0777) != 0) {
            errorText = vuFormat(u"Cannot create the folder \"%s\": %s.", full, vuErrnoText(errno));
            return false;
        }
        // The folder is logged before it is reopened, so Undo removes it even if the open fails.
        created_.push_back({rel, true});
        fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) return true;
        errorText = vuFormat(u"Cannot open the folder \"%s\": %s.", full, vuErrnoText(errno));
        return false;
    }

    // Walks parentRel ("a/b", or empty for the root) and leaves its descriptor in fd.
    bool EnterFolders(const std::string& parentRel, bool create, int& fd, std::u16string& errorText) {
        // A duplicate lets each level's descriptor be closed the same way while rootFd_ stays
        // open.
        fd = ::dup(rootFd_);
        if (fd < 0) {
            errorText = vuFormat(u"Cannot open the folder \"%s\": %s.", root_, vuErrnoText(errno));
            return false;
        }
        size_t start = 0;
        while (start < parentRel.size()) {
            size_t end = parentRel.find('/', start);
            if (end == std::string::npos) end = parentRel.size();
            int next = -1;
            const bool ok = EnterOne(fd, parentRel.substr(start, end - start), parentRel.substr(0, end), create, next,
                                     errorText);
            ::close(fd);
            fd = next;
            if (!ok) return false;
            start = end + 1;
        }
        return true;
    }

    std::u16string root_;              // target folder without a final "/"
    int rootFd_ = -1;                  // descriptor of the root, opened without following links
    bool rootCreated_ = false;         // the root is ours to remove on failure
    std::vector<created_S> created_;   // creations in order, undone newest first
};

// Invariant 1: one path cannot be a file and a folder at once (a file "icon" and "icon/a.png",
// or a folder entry of a file's name); such an archive would only half extract.
ArchiveErr_E checkFileFolderClash(std::u16string_view archivePath, const std::vector<ArchiveEntry_S>& entries,
                                  std::u16string& errorText) {
    // The views point into the entries' paths, which stay unchanged while the set is used.
    std::set<std::u16string_view> folders;
    for (const ArchiveEntry_S& e : entries) {
        if (e.isFolder) folders.insert(e.path);
        // Every prefix before a "/" is a folder the entry implies; "icon/a.png" adds "icon".
        for (size_t slash = e.path.find(u'/'); slash != std::u16string::npos; slash = e.path.find(u'/', slash + 1))
            folders.insert(std::u16string_view(e.path).substr(0, slash));
    }
    for (const ArchiveEntry_S& e : entries) {
        // A file whose path is also a folder is refused, such as a file "icon" beside "icon/a.png"
        // or beside a folder entry "icon/".
        if (!e.isFolder && folders.count(e.path)) {
            errorText = msgRefused(archivePath, e.path, u"a file and a folder of the same name");
            return ArchiveErr_E::RefusedEntry;
        }
    }
    return ArchiveErr_E::None;
}

// The project files are found without case (HasProjectFilesAtTop) but opened by their exact
// names on Linux: an archive made on Windows with "BWUSER.BWX" is extracted as "bwuser.bwx",
// unless an entry of the exact name exists (then that one is the project's).
void useProjectFileNames(std::vector<ArchiveEntry_S>& entries) {
    for (const std::u16string_view name : {std::u16string_view(u"bwuser.bwx"), std::u16string_view(u"bwuser.poi")}) {
        const auto exact = [&](const ArchiveEntry_S& e) { return !e.isFolder && e.path == name; };
        // If the exact name is present, other case variants are left alone; otherwise every file
        // matching without case is renamed to it.
        if (std::any_of(entries.begin(), entries.end(), exact)) continue;
        for (ArchiveEntry_S& e : entries)
            if (!e.isFolder && vuWcsEqual(e.path, name, true)) e.path = name;
    }
}

// Opens the archive and reads and checks its whole list of entries (invariants 1 and 5); with
// requireProjectFiles also that it holds a project, whose files then get their exact names.
ArchiveErr_E openAndList(std::u16string_view archivePath, std::unique_ptr<source_V>& source,
                         ArchiveListing_S& listing, bool requireProjectFiles, std::u16string& errorText) {
    // Each step runs only while the previous one succeeded, so the first error's code and text are
    // kept.
    ArchiveErr_E err = openSource(archivePath, source, listing.kind, errorText);
    if (err == ArchiveErr_E::None) err = source->List(listing.entries, errorText);
    if (err == ArchiveErr_E::None && requireProjectFiles) {
        if (HasProjectFilesAtTop(listing)) {
            useProjectFileNames(listing.entries);
        } else {
            errorText = vuFormat(
                u"The archive \"%s\" holds no project: \"bwuser.bwx\" and \"bwuser.poi\" are not at its top.",
                archivePath);
            err = ArchiveErr_E::NotProject;
        }
    }
    // The clash check runs after renaming, so the project files are checked under the names they
    // will be written with.
    if (err == ArchiveErr_E::None) err = checkFileFolderClash(archivePath, listing.entries, errorText);
    // The listing is cleared on failure, so a caller never sees entries that were not all checked.
    if (err != ArchiveErr_E::None) listing.entries.clear();
    return err;
}

}  // namespace

ArchiveKind_E DetectArchiveKind(std::u16string_view archivePath, std::u16string& errorText, ArchiveErr_E* err) {
    std::unique_ptr<source_V> source;
    ArchiveKind_E kind = ArchiveKind_E::None;
    const ArchiveErr_E result = openSource(archivePath, source, kind, errorText);
    if (err) *err = result;
    // A packed file whose table is damaged is still of the packed kind.
    if (result == ArchiveErr_E::Damaged) return ArchiveKind_E::Packed;
    return kind;
}

ArchiveErr_E ListArchive(std::u16string_view archivePath, ArchiveListing_S& listing, std::u16string& errorText) {
    // The listing is reset first, so nothing is left over from an earlier call.
    listing = ArchiveListing_S();
    std::unique_ptr<source_V> source;
    return openAndList(archivePath, source, listing, false, errorText);
}

bool HasProjectFilesAtTop(const ArchiveListing_S& listing) {
    bool header = false;
    bool database = false;
    for (const ArchiveEntry_S& e : listing.entries) {
        if (e.isFolder) continue;
        // Only the exact top-level names can match, so the project files must lie at the archive's
        // top and not inside a folder.
        header = header || vuWcsEqual(e.path, u"bwuser.bwx", true);
        database = database || vuWcsEqual(e.path, u"bwuser.poi", true);
    }
    return header && database;
}

ArchiveErr_E ExtractArchive(std::u16string_view archivePath, std::u16string_view targetFolder,
                            bool requireProjectFiles, vuProgress_C* progress, std::u16string& errorText,
                            ArchiveEntryTaker_I* taker) {
    // errorText is cleared so cancelledOr can tell whether a message has already been set.
    errorText.clear();
    ArchiveListing_S listing;
    std::unique_ptr<source_V> source;
    ArchiveErr_E err = openAndList(archivePath, source, listing, requireProjectFiles, errorText);
    if (err != ArchiveErr_E::None) return err;

    extractTarget_C target;
    err = target.CreateRoot(targetFolder, errorText);
    // A failure while the progress is cancelled is reported as Cancelled, keeping any message
    // already set.
    const auto cancelledOr = [&](ArchiveErr_E otherwise) {
        if (!progress || !progress->IsCancelled()) return otherwise;
        if (errorText.empty()) errorText = vuFormat(u"The import of \"%s\" was cancelled.", archivePath);
        return ArchiveErr_E::Cancelled;
    };
    if (err == ArchiveErr_E::None && taker) {
        // Lets the taker read up to maxBytes of a file entry while planning. With maxBytes 16 and
        // a 1000-byte entry, 16 bytes are kept, the sink returns false, Copy returns Write, and
        // peek still succeeds.
        const auto peek = [&](size_t i, size_t maxBytes, std::string& bytes) {
            bytes.clear();
            if (i >= listing.entries.size() || listing.entries[i].isFolder) return false;
            std::u16string ignored;
            const ArchiveErr_E read = source->Copy(
                i,
                [&](const char* data, size_t size) {
                    bytes.append(data, std::min(size, maxBytes - bytes.size()));
                    return bytes.size() < maxBytes;
                },
                ignored);
            return read == ArchiveErr_E::None || (read == ArchiveErr_E::Write && bytes.size() == maxBytes);
        };
        // The taker plans only after the root exists and before any entry is written.
        if (!taker->Plan(listing.entries, peek, errorText)) err = ArchiveErr_E::Write;
    }
    // Each entry weighs at least 1, so every entry moves the progress.
    const auto weight = [&](size_t i) { return taker ? std::max<int64_t>(1, taker->Weight(i)) : 1; };
    if (progress) {
        // The total is the taker's final weight plus the weights of the entries; three entries
        // with no taker give 3.
        int64_t total = taker ? std::max<int64_t>(0, taker->CompleteWeight()) : 0;
        for (size_t i = 0; i < listing.entries.size(); ++i) total += weight(i);
        progress->SetTotal(total);
    }
    int lastPercent = -1;
    for (size_t i = 0; err == ArchiveErr_E::None && i < listing.entries.size(); ++i) {
        if (progress) {
            if (progress->IsCancelled()) {
                errorText = vuFormat(u"The import of \"%s\" was cancelled.", archivePath);
                err = ArchiveErr_E::Cancelled;
                break;
            }
            // Entries written are named as they go; a taker names its own work.
            if (progress->Percent() != lastPercent && !(taker && taker->Takes(i))) {
                lastPercent = progress->Percent();
                progress->SetStep(listing.entries[i].path);
            }
        }
        // Gives this entry its share of the progress, its weight.
        vuProgressShare_C share(progress, weight(i));
        if (taker && taker->Takes(i)) {
            // Invariant 7: read and checked as any entry, handed over instead of written.
            if (!listing.entries[i].isFolder) {
                // The entry is read through the same source and checks as a written one, but its
                // data goes to the taker.
                err = source->Copy(
                    i, [&](const char* data, size_t size) { return taker->Data(i, data, size, errorText); }, errorText);
                if (err == ArchiveErr_E::Write) err = cancelledOr(err);
            }
            // Whole runs for folder entries as well; a refusal counts as Write unless the progress
            // was cancelled.
            if (err == ArchiveErr_E::None && !taker->Whole(i, share.Get(), errorText)) err = cancelledOr(ArchiveErr_E::Write);
        } else {
            err = target.Extract(*source, i, listing.entries[i], errorText);
        }
    }
    // Complete runs only after every entry succeeded, with the weight counted into the total.
    if (err == ArchiveErr_E::None && taker) {
        vuProgressShare_C share(progress, std::max<int64_t>(0, taker->CompleteWeight()));
        if (!taker->Complete(share.Get(), errorText)) err = cancelledOr(ArchiveErr_E::Write);
    }
    // The target is flushed only after the taker has also completed.
    if (err == ArchiveErr_E::None) err = target.Finish(errorText);
    if (err != ArchiveErr_E::None) {
        // Any failure, including a cancellation, a taker refusal or a failed flush, removes
        // everything this call created.
        target.Undo();
        return err;
    }
    if (progress) progress->Finish();
    return ArchiveErr_E::None;
}
