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
//
// Failures: a code or bool outside, the reason in the error-text out-parameter (vuError.h).
#pragma once

#include <cstdint>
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

// Extracts the archive into targetFolder, which must not exist yet (it is created). With
// requireProjectFiles an archive failing HasProjectFilesAtTop is refused before anything is
// written, and its project files are written as "bwuser.bwx" and "bwuser.poi" whatever their
// case in the archive (unless an entry of the exact name exists). progress (may be null)
// counts entries, its step text is the entry's name, and its cancel flag is checked between
// entries. Returns None, or the error with errorText set and nothing left behind (invariant 3).
ArchiveErr_E ExtractArchive(std::u16string_view archivePath, std::u16string_view targetFolder,
                            bool requireProjectFiles, vuProgress_C* progress, std::u16string& errorText);
