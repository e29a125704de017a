// The one extractor of project archives, shared by the desktop's and the handheld's import.
// It reads ZIP archives (through minizip) and packed archives (PackedArchive.h), chosen by
// content, never by the file's name.
//
// Invariants (tests name the number they check):
//   1. Every entry name is checked (ArchiveEntryName.h) before anything is written; an archive
//      with any refused entry, or with an entry that is encrypted, uses an unknown compression
//      method, is a symbolic link or special file (Unix mode in the ZIP's external
//      attributes), or names a file where another entry needs a folder, is refused whole.
//   2. Nothing is written outside the target folder: the target is created by the extractor
//      (it must not exist), every folder below it is entered with O_NOFOLLOW|O_DIRECTORY from
//      its parent's descriptor, and files are created with O_NOFOLLOW. No symbolic link,
//      device, pipe or socket is ever created.
//   3. A failed or cancelled extraction removes everything it created, the target included,
//      and reports the cause (a full disk, a damaged entry, ...) with the archive's path.
//   4. ZIP entries get the time stored in the archive; the data of every ZIP entry is checked
//      against its CRC and size. Packed entries carry no time.
//   5. Packed archives: a folder entry must come before the entries inside it; an entry whose
//      folder no earlier entry created is refused (the format's own rule). ZIP entries create
//      the folders their names need.
//   6. Extracted data reaches the disk (syncfs) before success is reported, so a staging
//      folder moved into place afterwards is whole.
//   7. A taker (ArchiveEntryTaker_I) may claim entries: their data goes to it instead of the
//      disk. Taken entries are listed, checked and read as every other (invariants 1, 4 and 5);
//      only their files and folders are not created.
//
// Failures: a code or bool outside, the reason in the error-text out-parameter (vuError.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class vuProgress_C;

enum class ArchiveKind_E {
    None,    // neither format, or the file cannot be read
    Zip,     // a ZIP archive minizip opens
    Packed,  // the packed format's magic at offset 516
};

enum class ArchiveErr_E {
    None = 0,
    Open,          // the file cannot be opened or read
    NotArchive,    // neither a ZIP nor a packed archive
    Damaged,       // the archive's structure or an entry's data is broken
    RefusedEntry,  // an entry breaks invariant 1 or 5: the archive is refused whole
    NotProject,    // no "bwuser.bwx" and "bwuser.poi" at the archive's top
    Write,         // the target folder or a file in it cannot be written
    Cancelled,     // the progress object's cancel flag was set
};

struct ArchiveEntry_S {
    std::u16string path;     // checked: relative, "/" between folders, no final "/"
    bool isFolder = false;   // folder entry: created empty
    uint64_t sizeBytes = 0;  // uncompressed size as the archive states it; 0 for folders
    uint32_t dosTime = 0;    // ZIP entry time (ZipDosTime.h); 0: none (packed entries)
};

struct ArchiveListing_S {
    ArchiveKind_E kind = ArchiveKind_E::None;
    std::vector<ArchiveEntry_S> entries;  // in archive order
};

// Kind of the archive at archivePath by its first bytes and structure. None with errorText set
// (and err, when given, Open or NotArchive) when it is neither.
ArchiveKind_E DetectArchiveKind(std::u16string_view archivePath, std::u16string& errorText,
                                ArchiveErr_E* err = nullptr);

// Reads and checks every entry (invariants 1 and 5) without writing anything.
ArchiveErr_E ListArchive(std::u16string_view archivePath, ArchiveListing_S& listing, std::u16string& errorText);

// True when "bwuser.bwx" and "bwuser.poi" are file entries at the archive's top (names compared
// without case, A-Z only, as the Windows programs wrote them).
bool HasProjectFilesAtTop(const ArchiveListing_S& listing);

// A caller's claim on some entries of an archive being extracted (invariant 7). The extractor
// calls it on its own thread, in this order: Plan once the listing is checked and the target
// made; then for each entry it takes, Data with its bytes in pieces and Whole once its CRC and
// size are checked; Complete after the last entry, before the data is flushed. Whatever the
// taker writes inside the target folder is left to the caller when the extraction fails.
class ArchiveEntryTaker_I {
public:
    // Up to maxBytes of entry i, read ahead of the extraction (its CRC not yet checked). False
    // when the entry cannot be read.
    using peek_F = std::function<bool(size_t i, size_t maxBytes, std::string& bytes)>;

    virtual ~ArchiveEntryTaker_I() = default;
    // Decides which entries to take; false stops the extraction (Write, errorText set).
    virtual bool Plan(const std::vector<ArchiveEntry_S>& entries, const peek_F& peek, std::u16string& errorText) = 0;
    virtual bool Takes(size_t i) const = 0;
    // Progress units of entry i (1 when not taken) and of Complete.
    virtual int64_t Weight(size_t i) const = 0;
    virtual int64_t CompleteWeight() const = 0;
    // False stops the extraction: Write with errorText set, or Cancelled when progress was.
    virtual bool Data(size_t i, const char* data, size_t size, std::u16string& errorText) = 0;
    // progress: this entry's share (null when the extraction reports none).
    virtual bool Whole(size_t i, vuProgress_C* progress, std::u16string& errorText) = 0;
    virtual bool Complete(vuProgress_C* progress, std::u16string& errorText) = 0;
};

// Extracts the archive into targetFolder, which must not exist yet (it is created). With
// requireProjectFiles an archive failing HasProjectFilesAtTop is refused before anything is
// written, and its project files are written as "bwuser.bwx" and "bwuser.poi" whatever their
// case in the archive (unless an entry of the exact name exists). progress (may be null)
// counts entries, its step text is the entry's name, and its cancel flag is checked between
// entries. Returns None, or the error with errorText set and nothing left behind (invariant 3;
// but what a taker wrote). taker (may be null) claims entries (invariant 7).
ArchiveErr_E ExtractArchive(std::u16string_view archivePath, std::u16string_view targetFolder,
                            bool requireProjectFiles, vuProgress_C* progress, std::u16string& errorText,
                            ArchiveEntryTaker_I* taker = nullptr);
