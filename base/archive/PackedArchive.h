// Reader of the packed archive format, which both importers accept beside ZIP and neither
// program writes. All integers are little-endian.
//
// File layout:
//   offset  size         field                                 refused when
//   0       512          not interpreted
//   512     4            int32 entry count                     < 0, or the table does not fit
//                                                              in the file (64-bit arithmetic)
//   516     4            int32 magic 0x01AD8C12                anything else (not this format)
//   520     780 x count  entry table, entry 1 first
//
// Entry (780 bytes):
//   offset  size  field                                        refused when (file entries)
//   0       4     int32 position of the data from file start   < 0, or position + size > file size
//   4       4     int32 size of the data in bytes              < 0
//   8       768   path relative to the project folder,         no terminating zero within the
//                 UTF-16LE, at most 383 characters + zero      768 bytes
//   776     1     folder flag: non-zero folder, 0 file
//   777     3     padding
// Folder entries carry no data; their position and size are not read. The path's own checks
// (no "..", no absolute path, ...) are the extractor's (ArchiveEntryName.h). A folder entry must
// come before the entries inside it.
//
// The whole table is read and checked by Open, so nothing is extracted from a file whose table
// is damaged anywhere; the data is then copied once per entry in chunks of packChunkBytes.
//
// Failures: a code or bool outside, the reason in the error-text out-parameter (vuError.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/vusys/vuFatal.h"

constexpr uint32_t packMagic = 0x01AD8C12;
constexpr size_t packHeaderBytes = 520;
constexpr size_t packEntryBytes = 780;
constexpr size_t packPathUnits = 384;     // 768 bytes of UTF-16LE, terminator included
constexpr size_t packChunkBytes = 8092;   // the copy chunk of the format's own tools

// True when the first bytes of a file (at least packHeaderBytes of them) carry the magic.
bool HasPackMagic(const unsigned char* head, size_t headBytes);

struct PackedEntry_S {
    int64_t position = 0;   // data offset from the file's start; checked for file entries
    int64_t sizeBytes = 0;  // data size; position + sizeBytes <= file size for file entries
    std::u16string path;    // as stored, up to its terminator; "\" or "/" between folders
    bool isFolder = false;  // folder flag byte non-zero
};

class PackedArchive_C {
public:
    PackedArchive_C() = default;
    ~PackedArchive_C();
    PackedArchive_C(const PackedArchive_C&) = delete;
    PackedArchive_C& operator=(const PackedArchive_C&) = delete;

    // Opens the file, reads the header (ReadPackHeader) and every entry of the table
    // (ReadPackEntry) and checks them as the layout above says. False with errorText naming the
    // file and the fault when it cannot be read or is damaged.
    bool Open(std::u16string_view archivePath, std::u16string& errorText);
    size_t Count() const { return entries_.size(); }
    // Entry n, counted from 1 as the format does; n must be 1..Count().
    const PackedEntry_S& Entry(size_t n) const {
        VU_ASSERT(n >= 1 && n <= entries_.size());
        return entries_[n - 1];
    }
    // Passes the data of file entry n (1..Count()) to sink in chunks of at most packChunkBytes.
    // False with errorText when the file cannot be read (it shrank since Open) or when sink
    // returns false (sink then set errorText).
    bool ExtractPackEntry(size_t n, const std::function<bool(const char*, size_t)>& sink,
                          std::u16string& errorText) const;

private:
    bool ReadPackHeader(std::u16string& errorText, int32_t& count);
    bool ReadPackEntry(const unsigned char* raw, size_t n, std::u16string& errorText);

    int fd_ = -1;                         // open archive, -1 when none
    int64_t fileBytes_ = 0;               // size at Open; every offset is checked against it
    std::u16string path_;                 // for messages
    std::vector<PackedEntry_S> entries_;  // the checked table
};
