// Writes ZIP archives as the desktop exports projects ("*.bwm"), through minizip.
//
// What every archive written here holds (the published ZIP format, no extensions):
//   item                 value                                   why
//   entry names          UTF-8, "/" between folders, flag bit 11  both importers read UTF-8
//                        (0x0800) set
//   folder entry         name ends with "/", stored (method 0),   importers create empty folders
//                        size 0, external attribute 0x10          from it
//   file entry           DEFLATE (method 8), default level        smaller transfer to the handheld
//   entry time           the source's modification time, local    DOS date and time
//                        DOS date and time (ZipDosTime.h)
//   version made by      20, MS-DOS                               no Unix modes: nothing to misread
//   zip64                never: every size and offset < 4 GiB,    readers without zip64 open it;
//                        at most 65534 entries                    larger input is refused
//
// Invariants:
//   1. The archive is written under a temporary name beside the target and renamed to the
//      target only after minizip's close returned ZIP_OK and the data reached the disk (fsync);
//      an existing file at the target is untouched until then.
//   2. Every write is checked; the first failure ends the archive: the temporary file is
//      removed and ErrorText() names the archive's path and the cause. Create clears it; after
//      a failure every later call fails with that first text (vuError.h).
//   3. Source files are opened without following symbolic links and must be regular files.
//   4. Every name written passes CheckArchiveEntryName, so importers accept what we write.
//   5. The temporary file "{archive}.tmpXXXXXX" (six hex digits) is flocked while it is being
//      written, so RemoveStaleArchiveTemps removes only those a crashed writer left.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class ZipWriter_C {
public:
    ZipWriter_C();
    ~ZipWriter_C();  // an archive not closed is abandoned (invariant 1)
    ZipWriter_C(const ZipWriter_C&) = delete;
    ZipWriter_C& operator=(const ZipWriter_C&) = delete;

    // Starts an archive that will be archivePath once closed. False with ErrorText() set when the
    // temporary file cannot be created.
    bool Create(std::u16string_view archivePath);
    // Adds a folder entry; name uses "/" or "\" between folders, a final "/" is optional. The
    // entry's time is the folder's at sourcePath, or now when sourcePath is empty.
    bool AddFolder(std::u16string_view name, std::u16string_view sourcePath = {});
    // Adds the regular file at sourcePath under name, compressed, with its modification time.
    bool AddFile(std::u16string_view name, std::u16string_view sourcePath);
    // Finishes the archive and renames it to its path. False with ErrorText() set on failure;
    // the temporary file is gone either way.
    bool Close();
    // Drops an unfinished archive; the target path is left as it was.
    void Abandon();

    bool IsOpen() const { return zip_ != nullptr; }
    const std::u16string& ErrorText() const { return error_; }
    uint32_t EntryCount() const { return entries_; }      // entries added so far
    uint64_t ArchiveBytes() const { return closedBytes_; }  // size of the closed archive

    // Opaque stream state of the file functions handed to minizip; public for them only.
    struct stream_S;

private:
    bool OpenEntry(const std::string& nameUtf8, uint32_t dosTime, bool isFolder);
    bool FinishEntry();
    bool Fail(std::u16string text);
    bool FailWrite();

    void* zip_ = nullptr;      // zipFile while an archive is open
    std::unique_ptr<stream_S> stream_;  // lives as long as zip_
    std::u16string target_;    // path the archive gets on Close
    std::u16string temp_;      // temporary path while open
    std::u16string error_;     // last failure's text; empty when none
    uint32_t entries_ = 0;     // entries written, 0..maxEntries
    uint64_t closedBytes_ = 0;  // bytes of the last archive closed
};

// Deletes the temporary files a killed writer left beside archivePath (invariant 5); files
// still being written by a running program are left alone. Returns the number removed.
int RemoveStaleArchiveTemps(std::u16string_view archivePath);
